// SPDX-License-Identifier: MIT
#pragma once
// Everything a window of the game needs from the kit.
#include "kit/App.h"
#include "kit/Dc.h"
#include "kit/Dialog.h"
#include "kit/Menu.h"
#include "kit/MsgBox.h"
#include "kit/Types.h"
#include "kit/Wnd.h"
