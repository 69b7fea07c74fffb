/*
 * Turns text numbers into the game's UTF-8 strings and builds the names of cards from their marks.
 * The numbered lookup holds one table of every pattern and indexes it on first use. The argument
 * form fills a pattern's %1..%9 from a list. SuitWord and CardName are built on both, so every
 * caption, dialog and spoken line they make goes through that one lookup. An unknown number reads
 * as an empty string at every level, so a missing text shows as a blank rather than an error.
 */
#include "engine/texts.h"

#include <map>
#include <vector>

namespace pelmora {

// Returns a reference that lives for the whole run: the table, the empty fallback and the index
// are all function statics, so callers may keep the reference or the view they take of it.
const std::string& LoadText(int number) {
    // Every message pattern by its text number. A std::map built from an initializer list keeps
    // the first of two equal keys, so two constants with the same value would silently lose the
    // second text. Placeholders are %1..%9 only, filled by the argument form of LoadText.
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
        {kTextSuitWordSpade, "スペード"},
        {kTextSuitWordClub, "クローバ"},
        {kTextSuitWordHeart, "ハート"},
        {kTextSuitWordDiamond, "ダイヤ"},
        {kTextSuitColorSpade, "黒"},
        {kTextSuitColorClub, "緑"},
        {kTextSuitColorHeart, "赤"},
        {kTextSuitColorDiamond, "黄"},
        {kTextCardName, "%1の%2"},
        {kTextCardNamedSuit, "%1（マークは%2）"},
        {kTextCardMarks, "「%1%2」のカード"},
        {kTextCardBlank, "何も書かれていないカード"},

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

        {kTextHandCard, "%1、%2枚目、%3枚中"},
        {kTextPlayable, "出せます"},
        {kTextNotPlayable, "出せません"},
        {kTextTableCard, "場のカード、%1"},
        {kTextPreviousCard, "前のカード、%1"},
        {kTextNoPreviousCard, "前のカード、なし"},
        {kTextOpponentHand, "%1、%2枚"},
        {kTextFace, "%1の顔"},
        {kTextTurnMarker, "%1の番"},
        {kTextSuitButton, "%1（%2）"},
        {kTextHandTotalName, "手持ち合計、%1"},
        {kTextDeckCountName, "残りカード、%1枚"},
        {kTextScoreRow, "%1、基本点%2、%3、点数%4"},
        {kTextScoreRowDobon, "%1、基本点%2、%3、ドボン%4、点数%5"},
        {kTextPlayerList, "プレイヤーのファイル"},
        {kTextOpponentList, "敵のファイル（3人を選びます）"},
        {kTextNameBox, "名前"},
        {kTextListSeparator, "、"},
        {kTextDrawButton, "山札から1枚引きます"},
        {kTextSuitChoiceHelp, "次のマークを選びます"},
        {kTextSpeedSlowest, "とても遅い"},
        {kTextSpeakMenu, "読み上げ"},

        {kTextSayNewMatch, "新しい試合です。左に%1、上に%2、右に%3。"},
        {kTextSayResumed, "試合の続きです。左に%1、上に%2、右に%3。場のカードは%4。"},
        {kTextSayDeal, "新しいラウンドです。場のカードは%1。"},
        {kTextSayYourTurn, "あなたの番です。"},
        {kTextSayYourTurnTwos, "あなたの番です。%1枚引くか、2で返します。"},
        {kTextSayYourTurnTake, "あなたの番です。2がないので%1枚引きます。"},
        {kTextSayPendingFor, "%1は%2枚引くか、2で返します。"},
        {kTextSayOpponentPlays, "%1が%2を出しました。"},
        {kTextSayYouPlay, "あなたは%1を出しました。"},
        {kTextSayPlaysAgain, "%1がもう一枚出します。"},
        {kTextSayReverse, "リバース。回る向きが逆になります。"},
        {kTextSaySkip, "スキップ。%1はとばされます。"},
        {kTextSaySuitNamed, "マークは%1になりました。"},
        {kTextSayOpponentDraws, "%1は1枚引きました。"},
        {kTextSayYouDraw, "あなたは%1を引きました。"},
        {kTextSayNoDraw, "%1は引けませんでした。"},
        {kTextSayOpponentTakes, "%1は%2枚引きました。"},
        {kTextSayYouTake, "あなたは%1枚引きました。%2。"},
        {kTextSayRefill, "山札がなくなったので、場に出たカードを切り直しました。"},
        {kTextSaySpeech, "%1「%2」"},
        {kTextSaySpeechAfter, "%1「%2、%3」"},
        {kTextSayCardsTaken, "%1枚"},
        {kTextSayDobonChance, "ドボンできます。"},
        {kTextSayPenaltyDraw, "%1は2があるので%2枚引きました。"},
        {kTextSayRoundPoints, "このラウンドの点数は、%1。"},
        {kTextSayTotals, "通算は、%1。"},
        {kTextSayPoints, "%1%2点"},
        {kTextSayMatchEnd, "試合終了です。優勝は%1、2位は%2、3位は%3、4位は%4。"},
        {kTextSayYou, "あなた"},
        {kTextSaySeatLeft, "左の人"},
        {kTextSaySeatTop, "上の人"},
        {kTextSaySeatRight, "右の人"},
        {kTextTellTableCard, "場のカードは%1です。"},
        {kTextTellHand, "手札は%1枚、合計%2です。"},
        {kTextTellCount, "%1%2枚"},
        {kTextTellCounts, "%1。山札は%2枚です。"},
        {kTextTellTurn, "%1の番です。"},
        {kTextTellNothingYet, "まだ読み上げたことはありません。"},
        {kTextSpeechUnavailable, "音声で読み上げられないので、スクリーンリーダーでお伝えします。"},
        {kTextHistoryMovedAside,
         "戦績の記録ファイルが壊れていたので、「%1」という名前で残して、新しい記録を始めました。"
         "ゲームはこのまま続けられます。"},
        {kTextHistoryNewer,
         "戦績の記録ファイルは新しいバージョンのPelmoraで作られています。このPelmoraでは戦績を記録しません。"},
        {kTextHistoryRowsDropped,
         "戦績の記録ファイルに長いあいだ書き込めなかったため、古いほうから%1件の記録をあきらめました。"},

        {kTextHistoryMenuItem, "戦績"},
        {kTextHistoryTitle, "%1の戦績"},
        {kTextHistoryFilePlacings, "プレイヤーファイルの順位"},
        {kTextHistoryPlacingsValue, "1位 %1回　2位 %2回　3位 %3回　4位 %4回"},
        {kTextHistorySince, "ここから下は、戦績の記録を始めてから遊んだ試合の数字です。"},
        {kTextHistoryNoRecord, "記録なし"},
        {kTextHistoryNoRecordHelp, "このプレイヤーの試合はまだ記録されていません。次の試合から記録されます。"},
        {kTextHistoryUnreadable, "いまは戦績の記録を読めません。しばらくしてから開きなおしてください。"},
        {kTextHistoryMatches, "試合数"},
        {kTextHistoryMatchesValue, "%1試合（うち最後まで遊んだのは%2試合）"},
        {kTextHistoryPlace1, "1位"},
        {kTextHistoryPlace2, "2位"},
        {kTextHistoryPlace3, "3位"},
        {kTextHistoryPlace4, "4位"},
        {kTextHistoryPlaceValue, "%1回（%2％）"},
        {kTextHistoryAveragePlace, "平均順位"},
        {kTextHistoryPlaceNumber, "%1位"},
        {kTextHistoryBestTotal, "いちばん良かった通算"},
        {kTextHistoryWorstTotal, "いちばん悪かった通算"},
        {kTextHistoryPoints, "%1点"},
        {kTextHistoryFirstRun, "1位の最長連続"},
        {kTextHistoryMatchCount, "%1試合"},
        {kTextHistoryRounds, "ラウンド数"},
        {kTextHistoryRoundsOut, "上がったラウンド"},
        {kTextHistoryRoundsDobon, "ドボンで上がったラウンド"},
        {kTextHistoryRoundsDobonLost, "ドボンされたラウンド"},
        {kTextHistoryRoundPoints, "1ラウンドの平均点"},
        {kTextHistoryNone, "―"},
        {kTextHistoryOpponents, "相手ごとの成績"},
        {kTextHistoryColOpponent, "相手"},
        {kTextHistoryColMatches, "対戦数"},
        {kTextHistoryColTheirPlace, "相手の平均順位"},
        {kTextHistoryColMyPlace, "あなたの平均順位"},
        {kTextHistoryColDobonsOnMe, "相手からのドボン"},
        {kTextHistoryColDobonsByMe, "相手へのドボン"},
        {kTextHistoryColMyFirsts, "あなたの1位"},
        {kTextHistoryFileRow, "ファイル：%1"},
        {kTextHistoryTrendTitle, "平均順位の移り変わり（直近%1試合の平均）"},
        {kTextHistoryTrendAxis, "試合"},
        {kTextHistoryDistributionTitle, "順位の分布"},
        {kTextHistoryCountAxis, "回数"},
        {kTextHistoryExport, "CSVに書き出す"},
        {kTextHistoryReset, "戦績を消す"},
        {kTextHistoryClose, "閉じる"},
        {kTextHistoryExportTitle, "戦績をCSVに書き出す"},
        {kTextHistoryExportFilter, "CSVファイル (*.csv)"},
        {kTextHistoryExportName, "%1の戦績.csv"},
        {kTextHistoryExported, "戦績を「%1」に書き出しました。"},
        {kTextHistoryExportFailed, "戦績を書き出せませんでした。書き込める場所を選んでください。"},
        {kTextHistoryResetQuestion,
         "%1の戦績をすべて消します。よろしいですか？\r\nプレイヤーファイルの順位はそのまま残ります。"},
        {kTextHistoryResetLater,
         "戦績の記録ファイルはいまほかで使われています。戦績は次に書き込めるときに消します。"},
        {kTextHistoryResetFailed, "戦績を消せませんでした。"},
        {kTextHistoryTrendDescription, "最初の平均順位 %1位、いまの平均順位 %2位"},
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
         "■ 戦績\n"
         "遊んだ試合は、ラウンドごとに戦績として記録されます。テーブルではメニューの「ゲームを」→「戦績」で、"
         "スタート画面の「ロードゲーム」ではプレイヤーの一覧でプレイヤーを選び、右クリックして「戦績」"
         "（またはCtrl＋R）で開けます。順位の回数と平均、ラウンドの勝ち方、相手ごとの成績、"
         "平均順位の移り変わりと順位の分布のグラフが見られます。CSVファイルに書き出したり、"
         "そのプレイヤーの戦績を消したりもできます（プレイヤーファイルの順位は消えません）。\n"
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
         "・F1：この「遊び方」を開きます。Escで閉じます。\n"
         "\n"
         "■ 耳で遊ぶ\n"
         "場のできごと（だれが何を出したか、あなたの番、ドボンできるとき、点数）は、スクリーンリーダーに"
         "知らせます。メニュー「ゲームを」の「読み上げ」をオンにすると、ゲームが自分で読み上げます"
         "（起動するときに --speak を付けても同じです）。速度の「とても遅い」にすると、ドボンを考える時間が長くなります。\n"
         "・T：場のカード（Jのあとは選ばれたマークも）。\n"
         "・G：手札の枚数と合計。\n"
         "・N：相手それぞれの手札の枚数と、山札の枚数。\n"
         "・B：だれの番か。\n"
         "・R：最後に知らせたことを、もう一度。\n"},
    };
    // What every number without a text resolves to, and what each unfilled index slot points at.
    static const std::string kNone;
    // The round flow looks texts up on every turn: an index by number, made once, answers at once.
    static const std::vector<const std::string*> kIndex = [] {
        // Sized by the largest key, since rbegin of an ordered map is its greatest entry; this
        // needs the table to be non-empty, which it always is. Gaps between numbers stay pointed
        // at the empty text.
        std::vector<const std::string*> index(static_cast<std::size_t>(kTexts.rbegin()->first) + 1, &kNone);
        // The pointers stay valid because the map is a const function static whose nodes never
        // move or die before the program ends.
        for (const auto& [id, text] : kTexts) {
            // A negative number cannot be a vector index and is left out; the lookup below answers
            // it with the empty text as well.
            if (id >= 0) index[static_cast<std::size_t>(id)] = &text;
        }
        return index;
    }();
    // Negative numbers and numbers past the largest key both give the empty text, so a caller
    // never needs to check a number first.
    return number >= 0 && static_cast<std::size_t>(number) < kIndex.size() ? *kIndex[static_cast<std::size_t>(number)]
                                                                             : kNone;
}

// Fills a pattern: each %n with n from 1 to 9 takes the n-th argument. For example, the card-name
// pattern "%1の%2" with {"ハート", "5"} becomes "ハートの5". An unknown number gives an empty pattern and
// therefore an empty result, whatever the arguments.
std::string LoadText(int number, std::initializer_list<std::string_view> arguments) {
    const std::string& pattern = LoadText(number);
    std::string text;
    // Room for the pattern plus a little more for the arguments. This is only a first allocation;
    // appending grows the string beyond it when the arguments are longer.
    text.reserve(pattern.size() + 32);
    // Scanning byte by byte is enough for UTF-8: the bytes of '%' and of ASCII digits never occur
    // inside a multibyte sequence, so only real placeholders match.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only one digit after '%' counts. "%10" is read as %1 followed by a literal "0", and "%0"
        // or a '%' at the very end is copied unchanged.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto which = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A placeholder with no matching argument, such as %3 given two arguments, is copied
            // through literally as "%3" rather than dropped.
            if (which < arguments.size()) {
                // The argument is appended as it is and never scanned again, so a '%' inside an
                // argument stays literal.
                text += arguments.begin()[which];
                // Steps past the digit; together with the loop's own increment this consumes both
                // bytes of the placeholder.
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

// The suit's name as a plain word, used for cards and announcements, which differs from the
// table's SuitName spelling for the spade. Any suit outside 0..3 gives an empty string.
const std::string& SuitWord(int suit) {
    static const std::string kNone;
    // This relies on the four suit-word numbers being consecutive, in the order spade, club,
    // heart, diamond, starting at kTextSuitWordSpade.
    return suit >= 0 && suit < 4 ? LoadText(kTextSuitWordSpade + suit) : kNone;
}

namespace {

// Whether a rank mark is one of the thirteen printed on a pack. The match is exact and
// case-sensitive, so "1", "a" or " 5" are refused.
bool IsPackRank(std::string_view mark) {
    static constexpr std::string_view kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (const std::string_view rank : kRanks)
        if (mark == rank) return true;
    return false;
}

}  // namespace

// A card's name in words: its printed suit and rank mark, with the named suit added for a card
// changed after a J. A card whose marks are not a pack's is described by its raw marks instead, so
// a damaged record still reads as something.
std::string CardName(const Card& card) {
    // The suit the card's mark shows; a negative value means the mark names no suit and sends the
    // card down the raw-marks path.
    const int printed = SuitOfMark(card.SuitMark);
    if (printed < 0 || !IsPackRank(card.RankMark.View())) {
        // Only a card with both marks empty is called blank; one empty mark still goes through the
        // marks pattern, which then shows just the other mark.
        if (card.SuitMark.empty() && card.RankMark.empty()) return LoadText(kTextCardBlank);
        return LoadText(kTextCardMarks, {card.SuitMark.View(), card.RankMark.View()});
    }
    // The rank mark is used as printed ("J", "10", and so on) and not turned into a word.
    std::string name = LoadText(kTextCardName, {SuitWord(printed), card.RankMark.View()});
    // Only the card on the table changes its suit, when one is named after a J.
    if (card.Suit != printed && card.Suit >= 0 && card.Suit < 4)
        name = LoadText(kTextCardNamedSuit, {name, SuitWord(card.Suit)});
    return name;
}

}  // namespace pelmora
