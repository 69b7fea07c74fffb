// pelmora-art: draws the pictures that ship with Pelmora and Tarvok into a pictures folder:
// faces/<name>.bmp (36 x 36, 256 colours), banner.bmp (300 x 60, 256 colours), pelmora.png and
// tarvok.png (32 x 32 icons). The results are committed; run this again only to redraw them.
//
// usage: pelmora-art PICTURES_FOLDER
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "emblems.h"
#include "faces.h"
#include "indexed_bmp.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmora-art PICTURES_FOLDER\n");
        return 2;
    }
    // Fonts need a GUI application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath("faces")) {
        std::fprintf(stderr, "pelmora-art: cannot create %s/faces\n", argv[1]);
        return 1;
    }
    bool ok = true;
    auto report = [&ok](bool written, const QString& path) {
        if (!written) {
            std::fprintf(stderr, "pelmora-art: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    };
    for (const pelmora_art::Face& face : pelmora_art::DrawFaces()) {
        const QString path = folder.filePath("faces/" + face.fileName);
        report(pelmora_art::WriteIndexedBmp(face.image, path), path);
    }
    const QString banner = folder.filePath("banner.bmp");
    report(pelmora_art::WriteIndexedBmp(pelmora_art::DrawBanner(), banner), banner);
    const QString gameIcon = folder.filePath("pelmora.png");
    report(pelmora_art::DrawGameIcon().save(gameIcon, "PNG"), gameIcon);
    const QString editorIcon = folder.filePath("tarvok.png");
    report(pelmora_art::DrawEditorIcon().save(editorIcon, "PNG"), editorIcon);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
