// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: what the kit sets up on the running application.

namespace kit_detail {

// Sets the kit's look on the running QApplication once.
void EnsureKitInit();
// On X11: asks the server to repeat a held key by presses alone.
void AskDetectableAutoRepeat();

}  // namespace kit_detail
