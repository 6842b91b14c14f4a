// SPDX-License-Identifier: MIT
// The kit translates a template's texts as it builds the window or menu.
#include "res/Templates.h"

#include "base/Catalogue.h"
#include "kit/Dialog.h"
#include "res/Resource.h"

namespace {

const CMenuTemplate kMainMenu{
    IDR_MENU,
    {
        {N_("И&гра"),
         0,
         {
             {N_("&Поле"), ID_GAME_BOARD},
             {N_("&Игра"), ID_GAME_NEW},
             {N_("&Результаты"), ID_GAME_RESULTS},
             {N_("&Скрыть"), ID_GAME_HIDE},
             {nullptr, 0},
             {N_("&Выход"), ID_GAME_EXIT},
         }},
        {N_("П&араметры"), 0, {{N_("&Выбрать"), ID_PARAMS_CHOOSE}}},
        {N_("Справ&ка"), 0, {{N_("&Управление"), ID_HELP_CONTROLS}, {N_("&Правила"), ID_HELP_RULES}}},
    }};

CDialogTemplate MainTemplate() {
    CDialogTemplate t;
    t.id = IDD_GAME_DIALOG;
    t.caption = "Tilvara";
    t.cx = 390;
    t.cy = 199;
    // A minimize box needs WS_SYSMENU beside it to appear. There is no sizing border, so the user
    // cannot drag the window to another size.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The template keeps only the address. The menu has static storage, so the pointer stays valid
    // in copies of the template.
    t.menu = &kMainMenu;
    static const char* const kDigits[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    // Digits stand 16 units apart, each 8 wide: "1" starts at 57 and "8" at 57 + 16 * 7 = 169.
    for (int i = 0; i < 8; ++i)
        t.items.push_back({CtlKind::LText, IDC_STATIC, kDigits[i], 57 + 16 * i, 185, 8, 8, WS_DISABLED});
    return t;
}

CDialogTemplate CongratsTemplate() {
    CDialogTemplate t;
    t.id = IDD_CONGRATS;
    t.caption = N_("Поздравление");
    t.cx = 239;
    t.cy = 202;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.items = {
        {CtlKind::DefPushButton, IDOK, "OK", 206, 181, 26, 14, WS_TABSTOP},
        {CtlKind::Edit, IDC_PLAYER_NAME, "", 89, 163, 62, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
        // Wider than the Russian needs, up to the OK button, so a translation has room.
        {CtlKind::LText, IDC_NAME_HINT, N_("(максимум 10 символов)"), 76, 181, 124, 8},
    };
    return t;
}

CDialogTemplate ParamsTemplate() {
    CDialogTemplate t;
    t.id = IDD_PARAMS;
    t.caption = N_("Параметры");
    t.cx = 231;
    t.cy = 110;
    t.items = {
        {CtlKind::DefPushButton, IDOK, "OK", 119, 89, 37, 14, WS_TABSTOP},
        {CtlKind::PushButton, IDCANCEL, N_("Отмена"), 180, 89, 37, 14, WS_TABSTOP},
        {CtlKind::FlatPushButton, IDC_STEP_DOWN_1000, "<", 126, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_STEP_DOWN_100, "<", 148, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_STEP_DOWN_10, "<", 170, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_STEP_DOWN_1, "<", 192, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_STEP_UP_1000, ">", 136, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_STEP_UP_100, ">", 158, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_STEP_UP_10, ">", 180, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_STEP_UP_1, ">", 202, 57, 9, 10, WS_TABSTOP | BS_FLAT},
        {CtlKind::Edit, IDC_STEPS, "", 137, 35, 64, 14, WS_BORDER | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP},
        {CtlKind::GroupBox, IDC_STATIC, N_("Размер поля"), 14, 7, 89, 79},
        // The group's tab stop lets the keyboard reach the size (at its checked button).
        {CtlKind::AutoRadioButton, IDC_SIZE_3, "3 x 3", 22, 22, 31, 10, WS_GROUP | WS_TABSTOP},
        {CtlKind::AutoRadioButton, IDC_SIZE_4, "4 x 4", 22, 38, 31, 10},
        {CtlKind::AutoRadioButton, IDC_SIZE_5, "5 x 5", 22, 54, 31, 10},
        {CtlKind::AutoRadioButton, IDC_SIZE_6, "6 x 6", 22, 70, 31, 10},
        {CtlKind::AutoRadioButton, IDC_SIZE_7, "7 x 7", 61, 22, 31, 10},
        {CtlKind::AutoRadioButton, IDC_SIZE_8, "8 x 8", 61, 38, 31, 10},
        {CtlKind::AutoRadioButton, IDC_SIZE_9, "9 x 9", 61, 54, 31, 10},
        {CtlKind::AutoRadioButton, IDC_SIZE_10, "10 x 10", 61, 70, 39, 10},
        {CtlKind::LText, IDC_STATIC, "1000", 127, 69, 17, 8, WS_GROUP},
        {CtlKind::LText, IDC_STATIC, "100", 151, 69, 13, 8},
        {CtlKind::LText, IDC_STATIC, "10", 176, 69, 9, 8},
        {CtlKind::LText, IDC_STATIC, "1", 199, 69, 8, 8},
        {CtlKind::GroupBox, IDC_STATIC, N_("Перемешивание"), 119, 7, 98, 79},
        {CtlKind::LText, IDC_STATIC, N_("Количество шагов:"), 135, 22, 65, 8},
    };
    return t;
}

CDialogTemplate HelpTemplate() {
    CDialogTemplate t;
    t.id = IDD_HELP;
    t.caption = "Tilvara";
    t.cx = 351;
    t.cy = 282;
    t.items = {
        {CtlKind::FlatPushButton, IDC_PAGE_RULES, N_("&П"), 328, 265, 13, 13, WS_TABSTOP | BS_FLAT},
        {CtlKind::FlatPushButton, IDC_PAGE_CONTROLS, N_("&У"), 312, 265, 13, 13, WS_TABSTOP | BS_FLAT},
    };
    return t;
}

CDialogTemplate AboutTemplate() {
    CDialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = N_("About Tilvara");
    t.cx = 220;
    t.cy = 78;
    t.items = {
        // The pictures' texts are not drawn: they name the pictures for screen readers.
        {CtlKind::Icon, IDC_STATIC, N_("Значок Tilvara"), 18, 13, 20, 20, 0, IDR_MAINFRAME},
        {CtlKind::LText, IDC_STATIC, N_("Tilvara Version 2.0"), 71, 13, 78, 8, SS_NOPREFIX},  // room to translate
        {CtlKind::LText, IDC_STATIC, "(C) 2026 Tilvara", 71, 38, 70, 8},
        // A tab stop, so that Tab reaches OK (the box opens with no control lit).
        {CtlKind::DefPushButton, IDOK, "OK", 151, 57, 50, 14, WS_GROUP | WS_TABSTOP},
        {CtlKind::LText, IDC_STATIC, N_("Команда Tilvara"), 71, 26, 70, 8},  // wide enough for the team name
        {CtlKind::Bitmap, IDC_STATIC, N_("Логотип Tilvara"), 13, 32, 32, 19, 0, IDB_LOGO},
    };
    return t;
}

CDialogTemplate TitleTemplate() {
    CDialogTemplate t;
    t.id = IDD_TITLE;
    t.caption = "";
    t.cx = 175;
    t.cy = 105;
    // No WS_CAPTION, so the window has no title bar, which fits the empty caption and the empty
    // control list.
    t.style = WS_POPUP | DS_MODALFRAME;
    return t;
}

}  // namespace

void RegisterResources() {
    static const CDialogTemplate kTemplates[] = {MainTemplate(), CongratsTemplate(), ParamsTemplate(),
                                                 HelpTemplate(), AboutTemplate(),    TitleTemplate()};
    static bool done = false;
    if (done) return;
    done = true;
    for (const CDialogTemplate& t : kTemplates) RegisterDialogTemplate(t);
    RegisterString(IDS_ABOUTBOX, N_("&About Tilvara..."));
}
