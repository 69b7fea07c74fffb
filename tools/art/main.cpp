// pelmora-art: draws the pictures that ship with Pelmora and Tarvok into a pictures folder:
// faces/<name>.bmp (36 x 36, 256 colours), banner.bmp (300 x 60, 256 colours), pelmora.png and
// tarvok.png (32 x 32 icons built into the programs), and the same icons for desktop menus in the
// hicolor theme's layout, icons/hicolor/<n>x<n>/apps/{pelmora,tarvok}.png. The results are
// committed; run this again only to redraw them.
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
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString apps = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
        if (!folder.mkpath(apps)) {
            report(false, folder.filePath(apps));
            continue;
        }
        const QString game = folder.filePath(apps + "/pelmora.png");
        report(pelmora_art::DrawGameIcon(size).save(game, "PNG"), game);
        const QString editor = folder.filePath(apps + "/tarvok.png");
        report(pelmora_art::DrawEditorIcon(size).save(editor, "PNG"), editor);
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
