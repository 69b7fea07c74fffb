#include "engine/texts.h"

#include <map>

namespace pelmora {

const std::string& LoadText(int number) {
    static const std::map<int, std::string> kTexts{
        {kTextPlayAgain, "もう一枚出してください。"},
        {kTextSkip, "スキップ！"},
        {kTextReverse, "リバース！"},
        {kTextChooseSuit, "変えたい色を選んでください。"},
        {kTextCannotCreate,
         "ゲームに必要なファイルが作成できません。ディスクスペースがないか、フォルダが書き込み禁止になっています。"},
        {kTextCannotRead,
         "ゲームに必要なファイルが読み込めません。ファイルがないか、ファイルが読み込み禁止になっています。"},
        {kTextNoEnemy,
         "指定された敵を定義するファイルがありません。Enemyフォルダを確かめるか再インストールしてください。"},
        {kTextPlayerExists, "もうすでにその名前のプレイヤーが存在しています。"},
        {kTextNoGameData, "ゲームデータがありません。"},
        {kTextNeedThree, "選択された敵の人数は3人でなければなりません。"},

        {kTextNoEnemyFolder, "enemyフォルダがありません。ゲームを開始できません。"},
        {kTextEnterName, "名前を入力してください"},
        {kTextChoosePlayer, "選択してください"},
        {kTextFileBroken, "ファイルが壊れています"},
    };
    static const std::string kNone;
    const auto it = kTexts.find(number);
    return it == kTexts.end() ? kNone : it->second;
}

std::string LoadText(int number, std::initializer_list<std::string_view> arguments) {
    const std::string& pattern = LoadText(number);
    std::string text;
    text.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto which = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (which < arguments.size()) {
                text += arguments.begin()[which];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace pelmora
