// The program's table of texts: every message the game shows (message boxes, the table's system
// line, announcements, the rules of "遊び方"), looked up by number, so that every text the user
// reads, and every byte of it, is found in one place. Window captions stay with their windows'
// layouts; the speech lines are the opponents' own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "records/card.h"
#include "storage/result.h"

namespace pelmora {

// The numbers below 1000 are the program's historical ones: 101-106 and 907 below; the texts that
// file failures are told with (901-906, kTextCannotCreate ...) are numbered in storage/result.h.
// The others are numbered by where they are shown. %1, %2, ... are filled in by LoadText.
enum TextId : int {
    kTextPlayAgain = 101,   // the human's ace: play another card
    kTextSkip = 103,        // the human's 10
    kTextReverse = 105,     // the human's 8
    kTextChooseSuit = 106,  // the human's J
    kTextNeedThree = 907,   // not exactly three opponents chosen

    // The round: the table's system line and the announcements of a round's end.
    kTextYourTurn = 1001,          // the human is to move
    kTextYourTurnFirst = 1002,     // the human is to move first in a newly dealt round
    kTextRoundStart = 1003,        // the speech line of a newly dealt round
    kTextCannotPlay = 1004,        // a card that does not fit
    kTextCannotDobon = 1005,       // "ドボン" when the hand does not add up
    kTextAnswerTwo = 1006,         // a pending draw the human can answer with a 2
    kTextOpponentWins = 1007,      // %1 the opponent who went out
    kTextPlayerWins = 1008,        // %1 the human, who went out
    kTextDobonSpeech = 1009,       // %1 the caller, %2 its Dobon line
    kTextOpponentCalls = 1010,     // %1 the calling opponent, %2 the seat called on
    kTextPlayerCalls = 1011,       // %1 the human, %2 the opponent called on
    kTextSuitSpade = 1020,         // the names of the suits a J names, spade to diamond
    kTextSuitClub = 1021,
    kTextSuitHeart = 1022,
    kTextSuitDiamond = 1023,
    // Our own names of the suits, spade to diamond, in the words a player says: card names, the
    // suit buttons and the rules (kTextSuitSpade.. stay as the table shows them after a J).
    kTextSuitWordSpade = 1030,
    kTextSuitWordClub = 1031,
    kTextSuitWordHeart = 1032,
    kTextSuitWordDiamond = 1033,
    // The colours of the suit buttons, spade to diamond.
    kTextSuitColorSpade = 1034,
    kTextSuitColorClub = 1035,
    kTextSuitColorHeart = 1036,
    kTextSuitColorDiamond = 1037,
    // A card in words (CardName).
    kTextCardName = 1040,       // %1 the suit, %2 the rank mark: "ハートのA"
    kTextCardNamedSuit = 1041,  // %1 the card, %2 the suit named after it: "ダイヤのJ（マークはハート）"
    kTextCardMarks = 1042,      // %1 the suit mark, %2 the rank mark of a card no pack prints
    kTextCardBlank = 1043,      // a card without marks

    // The end of a round and of a match.
    kTextPenaltyDraw = 1101,   // %1 the seat that holds a 2 when the round is scored
    kTextMatchEnd = 1102,      // %1-%4 the seats from first to fourth place
    kTextBackToTitle = 1103,   // after the ranking
    kTextJMultiplier = 1104,   // the score sheet: %1 the multiplier of the Js held
    kTextDobonTripled = 1105,  // the score sheet: the seat called on

    // The start-up screen.
    kTextNoEnemyFolder = 1201,  // the folder enemy is missing: no match can begin
    kTextNoEnemyHelp = 1205,    // the start-up screen's explanation in that case
    kTextEnterName = 1202,      // the name entry is empty
    kTextChoosePlayer = 1203,   // Load with no player file chosen
    kTextFileBroken = 1204,     // Load of a player file that cannot be read

    // The table window.
    kTextQuitQuestion = 1301,  // "終わる": leave the match?

    // What a screen reader reads for the controls of the windows (accessible names and
    // descriptions); the captions themselves stay with the windows' layouts.
    kTextHandCard = 1401,          // %1 the card, %2 its place in the hand, %3 the hand's size
    kTextPlayable = 1402,          // a card of the hand that may be played now
    kTextNotPlayable = 1403,       // one that may not
    kTextTableCard = 1404,         // %1 the card on the table
    kTextPreviousCard = 1405,      // %1 the card that lay there before
    kTextNoPreviousCard = 1406,    // no card lay there before in this round
    kTextOpponentHand = 1407,      // %1 the opponent, %2 the cards it holds
    kTextFace = 1408,              // %1 the opponent whose face it is
    kTextTurnMarker = 1409,        // %1 the opponent whose turn it marks
    kTextSuitButton = 1410,        // %1 the suit, %2 its colour
    kTextHandTotalName = 1411,     // %1 the hand total (lblGokei)
    kTextDeckCountName = 1412,     // %1 the cards left in the deck (lblNokori)
    kTextScoreRow = 1413,          // %1 name, %2 base points, %3 J multiplier, %4 round points
    kTextScoreRowDobon = 1414,     // the same with %4 the Dobon tripling and %5 the round points
    kTextPlayerList = 1415,        // the start-up screen's list of players
    kTextOpponentList = 1416,      // its list of opponents
    kTextNameBox = 1417,           // its name box
    kTextListSeparator = 1418,     // between the items of a list read out
    kTextDrawButton = 1419,        // what "カード" does
    kTextSuitChoiceHelp = 1420,    // what the suit buttons do
    kTextSpeedSlowest = 1421,      // the slowest speed, last in the speed menu
    kTextSpeakMenu = 1422,         // the menu item that reads every event aloud

    // The announcements: what happens at the table, told to a screen reader or read aloud
    // (engine/announcer.h).
    kTextSayNewMatch = 1501,       // %1-%3 the opponents at the left, top and right
    kTextSayResumed = 1502,        // the same, %4 the card on the table
    kTextSayDeal = 1503,           // %1 the card on the table
    kTextSayYourTurn = 1504,
    kTextSayYourTurnTwos = 1505,   // %1 cards owed; the human holds a 2
    kTextSayYourTurnTake = 1506,   // %1 cards owed; the human holds no 2
    kTextSayPendingFor = 1507,     // %1 the opponent to move, %2 the cards it owes
    kTextSayOpponentPlays = 1508,  // %1 the opponent, %2 the card
    kTextSayYouPlay = 1509,        // %1 the card
    kTextSayPlaysAgain = 1510,     // %1 the opponent that played an ace
    kTextSayReverse = 1511,
    kTextSaySkip = 1512,           // %1 the seat skipped
    kTextSaySuitNamed = 1513,      // %1 the suit
    kTextSayOpponentDraws = 1514,  // %1 the opponent
    kTextSayYouDraw = 1515,        // %1 the card
    kTextSayNoDraw = 1516,         // %1 the seat that could not draw
    kTextSayOpponentTakes = 1517,  // %1 the opponent, %2 the cards taken
    kTextSayYouTake = 1518,        // %1 the number of cards, %2 the cards
    kTextSayRefill = 1519,
    kTextSaySpeech = 1520,         // %1 the opponent, %2 its line
    kTextSayDobonChance = 1521,
    kTextSayPenaltyDraw = 1522,    // %1 the seat, %2 the cards drawn
    kTextSayRoundPoints = 1523,    // %1 the list of the seats' points
    kTextSayTotals = 1524,         // %1 the list of the seats' totals
    kTextSayPoints = 1525,         // %1 a seat, %2 its points: an item of those lists
    kTextSayMatchEnd = 1526,       // %1-%4 the seats from first to fourth place
    kTextSayYou = 1527,            // the human, in the announcements
    kTextSaySeatLeft = 1528,       // an opponent without a name, by its seat
    kTextSaySeatTop = 1529,
    kTextSaySeatRight = 1530,
    kTextSaySpeechAfter = 1531,    // %1 the opponent, %2 the cards taken, the card played or the suit named, %3 its line
    kTextSayCardsTaken = 1532,     // %1 the number of cards an opponent took, said before its line
    // Answers to the keys that tell the state of the table.
    kTextTellTableCard = 1541,     // %1 the card on the table
    kTextTellHand = 1542,          // %1 the cards in the hand, %2 their total
    kTextTellCount = 1543,         // %1 a seat, %2 its cards: an item of the list below
    kTextTellCounts = 1544,        // %1 the list, %2 the cards left in the deck
    kTextTellTurn = 1545,          // %1 the seat to move
    kTextTellNothingYet = 1546,    // the last message again, when there is none
    kTextSpeechUnavailable = 1547, // 読み上げ could not speak: the lines go to the screen reader
    // The match history: what the user is told of its file.
    kTextHistoryMovedAside = 2001,   // %1 the name the damaged file was renamed to
    kTextHistoryNewer = 2002,        // the file belongs to a newer version: nothing is recorded
    kTextHistoryRowsDropped = 2003,  // %1 the number of rows given up after waiting too long

    // The 戦績 window and the menu items that open it.
    kTextHistoryMenuItem = 2101,      // the item of the table's menu and of the player list's menu
    kTextHistoryTitle = 2102,         // %1 the player
    kTextHistoryFilePlacings = 2103,  // label: the placings the player file keeps
    kTextHistoryPlacingsValue = 2104, // %1-%4 the counts of first to fourth places
    kTextHistorySince = 2105,         // what the figures below count
    kTextHistoryNoRecord = 2106,      // the player has no record
    kTextHistoryNoRecordHelp = 2107,  // why, under it
    kTextHistoryUnreadable = 2108,    // the history cannot be read now
    kTextHistoryMatches = 2109,       // label
    kTextHistoryMatchesValue = 2110,  // %1 matches, %2 of them finished
    kTextHistoryPlace1 = 2111,        // labels of the places, first to fourth (also the chart's)
    kTextHistoryPlace2 = 2112,
    kTextHistoryPlace3 = 2113,
    kTextHistoryPlace4 = 2114,
    kTextHistoryPlaceValue = 2115,    // %1 the count, %2 the rate in per cent
    kTextHistoryAveragePlace = 2116,  // label
    kTextHistoryPlaceNumber = 2117,   // %1 an average place
    kTextHistoryBestTotal = 2118,     // label: the lowest final total
    kTextHistoryWorstTotal = 2119,    // label: the highest final total
    kTextHistoryPoints = 2120,        // %1 points
    kTextHistoryFirstRun = 2121,      // label: the longest run of first places
    kTextHistoryMatchCount = 2122,    // %1 matches
    kTextHistoryRounds = 2123,        // label: rounds played
    kTextHistoryRoundsOut = 2124,     // label: rounds won by going out
    kTextHistoryRoundsDobon = 2125,   // label: rounds won by calling Dobon
    kTextHistoryRoundsDobonLost = 2126,  // label: rounds lost to a Dobon
    kTextHistoryRoundPoints = 2127,   // label: average points per round
    kTextHistoryNone = 2128,          // a figure that has nothing to be computed from
    kTextHistoryOpponents = 2129,     // the heading of the opponents' table
    kTextHistoryColOpponent = 2130,   // the opponents' table's columns
    kTextHistoryColMatches = 2131,
    kTextHistoryColTheirPlace = 2132,
    kTextHistoryColMyPlace = 2133,
    kTextHistoryColDobonsOnMe = 2134,
    kTextHistoryColDobonsByMe = 2135,
    kTextHistoryColMyFirsts = 2136,
    kTextHistoryFileRow = 2137,       // %1 an opponent's file name
    kTextHistoryTrendTitle = 2138,    // %1 the matches each point averages
    kTextHistoryTrendAxis = 2139,     // the trend's axis of matches
    kTextHistoryDistributionTitle = 2140,
    kTextHistoryCountAxis = 2141,
    kTextHistoryExport = 2142,        // button
    kTextHistoryReset = 2143,         // button
    kTextHistoryClose = 2144,         // button
    kTextHistoryExportTitle = 2145,   // the save dialog's title
    kTextHistoryExportFilter = 2146,  // the save dialog's filter
    kTextHistoryExportName = 2147,    // %1 the player: the name proposed
    kTextHistoryExported = 2148,      // %1 the file written
    kTextHistoryExportFailed = 2149,
    kTextHistoryResetQuestion = 2150,  // %1 the player
    kTextHistoryResetLater = 2151,     // the file is busy: the reset is made at the next write
    kTextHistoryResetFailed = 2152,
    kTextHistoryTrendDescription = 2153,  // %1 the first average, %2 the last, for a screen reader
    // Tarvok.
    kTextFaceNotPicture = 1610,  // %1 the chosen face picture in p, which is no picture

    // The rules of the game as the user reads them in the "遊び方" window: how the table plays,
    // how a round is scored, when the match ends, and the keys. One paragraph or list line per line
    // ("\n"); lines starting with "■" are headings, lines starting with "・" items of a list.
    // Written to agree with the rules, the round flow and the scoring; the engine's tests check
    // the numbers it quotes.
    kTextRules = 1901,
};

// The text of a number of the table; empty for a number that is not in it.
const std::string& LoadText(int number);

// The text of a number with %1, %2, ... replaced by the arguments in order, in one pass: what an
// argument brings in (a player named "%2") is never replaced again. A % followed by anything else,
// or by the number of a missing argument, stays as it is.
std::string LoadText(int number, std::initializer_list<std::string_view> arguments);

// Our own word for suit 0..3, "スペード" to "ダイヤ"; empty for any other value.
const std::string& SuitWord(int suit);

// A card in words, as a player says it: "ハートのA", "スペードの10". The card on the table after a J
// whose named suit is not its printed one says the suit in force: "ダイヤのJ（マークはハート）". A card
// whose marks are not those of a pack (a damaged or hand-made record) is read as its marks.
std::string CardName(const Card& card);

}  // namespace pelmora
