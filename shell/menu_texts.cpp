/*
 * Holds the game's interface texts as one fixed array of 168 UTF-8 rows that are read by index
 * only: each screen adds an offset to the first row of its group, as listed in menu_texts.h.
 * Callers compute rows arithmetically, so inserting or removing a string shifts every later group
 * and changes what every later screen shows. Groups with fewer texts than their span are padded
 * with empty strings, so the next group still starts at its fixed row.
 */
#include "shell/menu_texts.h"

// The array is sized by MENU_TEXT_ROWS, so one initializer too many fails to compile. A row
// deleted in the middle does not fail: the later rows shift up and the last row becomes null. The
// empty strings at rows 87, 91, 103, 110, 118, 119 and 151 are padding. Row 151 is chain level 0,
// so a zero chain shows an empty popup. Characters are reached as 31 + character, which puts 31 +
// 7 on row 38, duet play.
const char* const MenuTexts[MENU_TEXT_ROWS] = {
    // 0-7 title items
    "NEW GAME", "CONTINUE", "PRACTICE", "MISSION MODE", "RESULT", "REPLAY", "CONFIG", "QUIT GAME",
    // 8-18 configuration rows (the spelling of row 10 is the game's own)
    "DEFAULT LIVES", "AUTO BOMB", "FLUUSCREEN MODE", "FRAME RATE", "FRAME CONTROL", "COLOUR MODE",
    "STORY DEMO", "BGM VOLUME", "SE VOLUME", "KEY ASSIGN", "EXIT",
    // 19-22 difficulties
    "NOVICE", "STANDARD", "ADVANCED", "DEMONIC",
    // 23-31 option values
    "ON", "OFF", "60FPS", "30FPS", "32", "16", "VSYNC", "TIMER", "NONWAIT",
    // 32-34 characters
    "sylke dornwick", "quistara chrome matrix proxy", "ruen sevrin",
    // 35-39
    "PUSH BUTTON TO ENTRY", "PLAYER1", "PLAYER2", "duet play", "LIFE UP",
    // 40-47 key actions
    "SHOT", "MANA ACTION", "BOMB", "FLIP TURN", "SLOW MOVE", "PAUSE", "SEMI AUTO RAPID", "DEFAULT SETTING",
    // 48-57 tally rows
    "SHOOT DOWN", "PHASE LEVEL", "BASIC BONUS", "FRICT ACTION", "MAX HITCOMBO", "TOTAL GEMS",
    "AREA MAGNIFY", "BONUS REVISED", "AREA BONUS", "TIME LEFT",
    // 58-63 short difficulties
    "NOV", "STD", "ADV", "DEM", "IMP", "TOTAL",
    // 64-71 title help
    "最初からプレイ", "続きからプレイ", "ステージ単体プレイモード", "ミッションモード", "これまでの結果",
    "リプレイ再生", "ゲームの設定", "ゲーム終了",
    // 72-82 configuration help
    "初期ライフ値設定", "オートボム設定", "フルスクリーンモード設定(起動時のみ有効)", "1秒間の描画回数設定",
    "FPS制御方法設定(起動時のみ有効)", "画面のカラーモード選択(起動時のみ有効)", "ストーリーデモ(ON/OFF)設定",
    "BGM音量設定", "効果音音量設定", "キー割り当て設定", "ひとつ前の画面に戻ります",
    // 83-87 difficulty help
    "初心者向けモード(PhaseLevel:1)", "標準難易度モード(PhaseLevel:6)", "上級者向けモード(PhaseLevel:11)",
    "ケポリトへようこそ!!地獄をみよ!!(PhaseLevel:21固定)", "",
    // 88-92 records help (90 and 92 begin with an ideographic space)
    "↑↓：キャラクタ切り替え", "←→：難易度切り替え", "　Ｃ：各種記録詳細一覧", "", "　Ｃ：スコア表示モードに戻る",
    // 93-95 relic help
    "MURAKUMO: 近接型必殺霊子兵器", "MASAKADO: 貫通型照射霊子兵器", "IKARUGA: 反射型殲滅霊子兵器",
    // 96-98 character help
    "高機動一点集中タイプ・中級者向け", "　重火力広範囲タイプ・初級者向け", "　蝶近接特化タイプ・上級者向け",
    // 99-103 mission modes
    "demonic challenge", "eternal babel", "imperial knightmare", "bullet labyrinth", "",
    // 104-111 key-assign help
    "ボタン割り当て：ショット(メニュー決定)", "ボタン割り当て：特殊動作(メニューキャンセル)", "ボタン割り当て：ボム",
    "ボタン割り当て：方向転換", "ボタン割り当て：低速移動", "ボタン割り当て：ゲーム一時停止", "",
    "デフォルト状態に戻します",
    // 112-119 matrix help
    "Blazing Beeeeeam: 前方集中射撃　RELOAD:速", "Crystal Gayzer: ロックオンレーザー乱舞　RELOAD:中",
    "Mind Over MAtter: 時間停止　RELOAD:激遅", "Emerald Fountain: 全方位拡散射撃　RELOAD:速",
    "Death Beat Rush: 前方強襲打撃　RELOAD:中", "Circle of Destiny: 耐弾障壁 / Silent Judgement: 貫通連斬　RELOAD:遅",
    "", "",
    // 120-129 weapon names
    "MATRIX RUBY", "MATRIX DIAMOND", "MATRIX SAPPHIRE", "MATRIX EMERALD", "MATRIX JET", "MATRIX PEARL",
    "VARGHEIM", "MURAKUMO", "MASAKADO", "IKARUGA",
    // 130-135 start-up lines
    "KESTRAVAN ver1.01", "DirectX初期化成功", "画像データ読込中", "画像データ展開中", "音声データ読込中",
    "ゲーム起動開始...",
    // 136-150 records grid ('/' fills every label to 12 characters)
    "sylke///RUBY", "/////DIAMOND", "////SAPPHIRE", "/////EMERALD", "/////////JET", "///////PEARL", "quistara",
    "ruenMURAKUMO", "////MASAKADO", "/////IKARUGA", "total playcounts", "MAX ALTERBREAK", "TOTAL CREDITS",
    "MISSION COMPLETE", "PRACTICE",
    // 151-159 chain popups
    "", "1CHAIN", "2CHAIN", "3CHAIN", "4CHAIN", "5CHAIN", "6CHAIN", "7CHAIN", "MAXCHAIN",
    // 160-167 null
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
