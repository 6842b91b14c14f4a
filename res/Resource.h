// SPDX-License-Identifier: MIT
#pragma once
// Resource and command identifiers.

// Dialog templates, menu, strings, icons, bitmaps
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDD_GAME_DIALOG = 102;
constexpr int IDD_CONGRATS = 103;
constexpr int IDR_MAINFRAME = 128;
constexpr int IDR_MENU = 130;
constexpr int IDD_PARAMS = 131;
constexpr int IDB_LOGO = 132;
constexpr int IDB_CAT0 = 133;
constexpr int IDB_CAT1 = 134;
constexpr int IDB_CAT2 = 139;
constexpr int IDB_CAT3 = 140;
constexpr int IDB_CAT4 = 141;
constexpr int IDB_CAT5 = 142;
constexpr int IDB_CAT6 = 143;
constexpr int IDD_HELP = 145;
constexpr int IDD_TITLE = 146;

// System-menu item appended at start
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Menu commands
constexpr unsigned ID_GAME_BOARD = 32771;     // "&Поле"
constexpr unsigned ID_GAME_EXIT = 32772;      // "&Выход"
constexpr unsigned ID_GAME_NEW = 32773;       // "&Игра"
constexpr unsigned ID_PARAMS_CHOOSE = 32774;  // "&Выбрать"
constexpr unsigned ID_GAME_RESULTS = 32775;   // "&Результаты"
constexpr unsigned ID_GAME_HIDE = 32776;      // "&Скрыть"
constexpr unsigned ID_HELP_RULES = 32780;     // "&Правила"
constexpr unsigned ID_HELP_CONTROLS = 32781;  // "&Управление"
constexpr unsigned ID_RESET_RESULTS = 32785;  // no menu item

// Command identifiers without a menu item
constexpr unsigned IDC_NEW_BOARD = 1000;
constexpr unsigned IDC_NEW_GAME = 1001;
constexpr unsigned IDC_RESULTS = 1035;
constexpr unsigned IDC_HIDE = 1036;
constexpr unsigned IDC_PARAMS = 1038;

// Controls
constexpr int IDC_STEP_DOWN_1000 = 1016;
constexpr int IDC_STEP_DOWN_100 = 1017;
constexpr int IDC_STEP_DOWN_10 = 1018;
constexpr int IDC_STEP_DOWN_1 = 1019;
constexpr int IDC_STEP_UP_1000 = 1020;
constexpr int IDC_STEP_UP_100 = 1021;
constexpr int IDC_STEP_UP_10 = 1022;
constexpr int IDC_STEP_UP_1 = 1023;
constexpr int IDC_STEPS = 1025;
constexpr int IDC_SIZE_3 = 1026;  // the size radios, 3 x 3 ... 10 x 10 in order
constexpr int IDC_SIZE_4 = 1027;
constexpr int IDC_SIZE_5 = 1028;
constexpr int IDC_SIZE_6 = 1029;
constexpr int IDC_SIZE_7 = 1030;
constexpr int IDC_SIZE_8 = 1031;
constexpr int IDC_SIZE_9 = 1032;
constexpr int IDC_SIZE_10 = 1033;
constexpr int IDC_PLAYER_NAME = 1037;
constexpr int IDC_NAME_HINT = 1042;  // the name box's hint, which tells of a refused letter
constexpr int IDC_PAGE_RULES = 1040;
constexpr int IDC_PAGE_CONTROLS = 1041;
