// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the running modal dialogs, innermost last.
#include <vector>

class CDialog;

namespace kit_detail {

CDialog* InnermostModal();
std::vector<CDialog*>& ModalStack();

}  // namespace kit_detail
