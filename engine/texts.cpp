#include "engine/texts.h"

#include <map>
#include <vector>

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

        {kTextYourTurn, "あなたの番です"},
        {kTextYourTurnFirst, "あなたの番です。"},
        {kTextRoundStart, "Pelmora Start!"},
        {kTextCannotPlay, "そのカードは出せません"},
        {kTextCannotDobon, "ドボンできません"},
        {kTextAnswerTwo, "2を出してください。"},
        // The opponent's announcements end in a half-width "!", the human's in a full-width "！".
        {kTextOpponentWins, "%1の勝利!"},
        {kTextPlayerWins, "%1の勝利！"},
        {kTextDobonSpeech, "%1:%2"},
        {kTextOpponentCalls, "%1が%2にドボン上がり!"},
        {kTextPlayerCalls, "%1が%2にドボン上がり！"},
        // The spade's second letter is the hiragana pe (U+307A), as the table has always shown it.
        {kTextSuitSpade, "スぺード"},
        {kTextSuitClub, "クローバ"},
        {kTextSuitHeart, "ハート"},
        {kTextSuitDiamond, "ダイヤ"},

        {kTextPenaltyDraw, "%1 ２があるので２枚ひきます。"},
        // Third place is followed by a semicolon, as the ranking has always been written.
        {kTextMatchEnd, "ゲーム終了\r\n優勝：%1\r\n２位：%2\r\n３位；%3\r\n４位：%4"},
        {kTextBackToTitle, "タイトルに戻ります。続ける際はロードゲームしてください。"},
        {kTextJMultiplier, "×%1"},
        {kTextDobonTripled, "×3"},

        {kTextNoEnemyFolder, "enemyフォルダがありません。ゲームを開始できません。"},
        {kTextNoEnemyHelp, "敵ファイルがみつからないのでゲームが開始できません。\r\n終了して、enemyフォルダを確かめてください。"},
        {kTextEnterName, "名前を入力してください"},
        {kTextChoosePlayer, "選択してください"},
        {kTextFileBroken, "ファイルが壊れています"},

        {kTextQuitQuestion, "ゲームを終了しますか？"},

        {kTextFaceNotPicture, "「%1」は顔写真として読み込めません。BMP か ICO の絵を選んでください。"},

        {kTextRules,
         "■ 遊び方\n"
         "あなたと3人のコンピューターで遊ぶドボンです。山札から1枚を場に表向きに置き、"
         "全員に5枚ずつ配って始めます。毎回のラウンドはあなたの番から始まります。\n"
         "\n"
         "■ 出せるカード\n"
         "自分の番には、場のカードと同じマーク（Jのあとは指定されたマーク）か同じ数字のカードを1枚出します。"
         "Jも同じマークか同じ数字のときにしか出せません。\n"
         "出せるカードがないとき、または出したくないときは「カード」で山札から1枚引きます。"
         "引いたら番は次の人に移ります。手札は20枚までで、20枚のときは引けません。"
         "山札がなくなったら、場に出たカードを切り直して山札にします。\n"
         "\n"
         "■ 特別なカード\n"
         "・A：出した人がもう一度続けて出します。\n"
         "・2：次の人は2枚引かなければなりません。ただし2を持っている人は、引くかわりに必ず2を出して、次の人に回します。"
         "コンピューターが2で返すと引く枚数は倍になります（あなたが2で返すと次の人は2枚です）。"
         "コンピューターが2で返したときは、ほかのコンピューターはその2にドボンしません"
         "（あなたは待ち時間のあいだにドボンできます）。\n"
         "・8：回る向きが逆になります。\n"
         "・10：次の人を1人とばします。\n"
         "・J：出した人が次のマークを決めます（スペード・クローバ・ハート・ダイヤ）。"
         "あなたが最後の1枚として出したときは、マークを決めずにそのまま上がりです。"
         "コンピューターは最後の1枚のJでも、セリフでマークを言ってから上がります。\n"
         "\n"
         "■ ドボン\n"
         "だれかがカードを出したとき、自分の手札の数字の合計がそのカードの数字とちょうど同じなら「ドボン」できます。"
         "数字はAが1、Jが11、Qが12、Kが13です。\n"
         "あなたがドボンできるのは、コンピューターがカードを出したあとの待ち時間のあいだです"
         "（カードを引いただけのときはできません）。コンピューターはあなたのカードにも、ほかのコンピューターのカードにもドボンしてきます。\n"
         "あなたが最後の1枚を出したときにドボンされると、上がりではなくドボンとして数えます。"
         "コンピューターが最後の1枚を出したときは、ドボンより上がりが先です。\n"
         "\n"
         "■ ラウンドの終わりと点数\n"
         "だれかが手札を出し切るか、ドボンが決まるとラウンドは終わりです。点数は少ないほど勝ちです。\n"
         "・まず、手札に2が残っている人は、2が1枚につき2枚引きます（ドボンした人は引きません）。"
         "こうして引いたカードに2があっても、さらに引くことはありません。\n"
         "・残った手札の点数：Aは15点、2から10は数字どおり、Jは20点、QとKは10点です。\n"
         "・Jが1枚あるごとに、手札の合計が2倍になります（Jが2枚なら4倍、3枚なら8倍、4枚なら16倍）。"
         "たとえばJ・J・5なら（20＋20＋5）×4＝180点です。\n"
         "・ドボンされた人の点数は3倍になり、ドボンした人にはその点数がマイナスで入ります"
         "（ドボンした人の手札は数えません）。\n"
         "・手札を出し切った人は0点です。\n"
         "\n"
         "■ 試合の終わり\n"
         "ラウンドの点数はそれぞれの通算に足されます。だれかの通算が500点を超えた（501点以上になった）ら、"
         "そのラウンドで試合は終わりです。ちょうど500点ではまだ続きます。"
         "通算がいちばん少ない人が優勝です。試合の途中でウィンドウを閉じると試合は保存され、"
         "あとで「ロードゲーム」から続けられます。\n"
         "\n"
         "■ キーボードで遊ぶ\n"
         "・← →：手札のカードを選びます。\n"
         "・スペース、Enter：選んだカードを出します。\n"
         "・1～9、0：左から1～10枚目のカードをそのまま出します。\n"
         "・Alt＋C：「カード」（1枚引く）。\n"
         "・Alt＋D：「ドボン」。\n"
         "・Jのあとのマーク選び：← → とスペース、または1（スペード・黒）、2（クローバ・緑）、3（ハート・赤）、4（ダイヤ・黄）。\n"
         "・点数表：スペースかEnterで「通算」を押します。通算が出たあと、もう一度押すと「閉じる」を押したことになります。\n"
         "・Tab：すべてのボタンを順にたどります。\n"
         "・キーを押し続けても、1回押したのと同じです。\n"
         "・F1：この「遊び方」を開きます。Escで閉じます。\n"},
    };
    static const std::string kNone;
    // The round flow looks texts up on every turn: an index by number, made once, answers at once.
    static const std::vector<const std::string*> kIndex = [] {
        std::vector<const std::string*> index(static_cast<std::size_t>(kTexts.rbegin()->first) + 1, &kNone);
        for (const auto& [id, text] : kTexts) {
            if (id >= 0) index[static_cast<std::size_t>(id)] = &text;
        }
        return index;
    }();
    return number >= 0 && static_cast<std::size_t>(number) < kIndex.size() ? *kIndex[static_cast<std::size_t>(number)]
                                                                             : kNone;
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
