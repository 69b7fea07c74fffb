/*
 * Looks up a message's text by its number in a fixed table of the game's prompts and file-failure
 * messages.
 */
#include "storage/texts.h"

#include <map>

namespace pelmora {

const std::string& LoadText(int number) {
    // Built once, on the first call, and kept for the program's life, so the references handed out
    // stay valid.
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
    };
    // Static because the empty result is returned by reference and must outlive the call.
    static const std::string kNone;
    const auto it = kTexts.find(number);
    // A number missing from the table, such as 903, gives the empty string rather than failing.
    return it == kTexts.end() ? kNone : it->second;
}

}  // namespace pelmora
