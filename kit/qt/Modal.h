// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the innermost running modal dialog, null if none.
class CDialog;

namespace kit_detail {

CDialog* InnermostModal();

}  // namespace kit_detail
