// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: accessibility of drawn windows. The description a tool reads is
// dropped when the client changes, and the reading focus follows the keyboard into
// the client.
class QWidget;

namespace kit_detail {

void AccessStale(QWidget* client);
void AccessFocusIn(QWidget* client);
void AccessPainted(QWidget* client);
// Qt asks the kit's factory only when a tool (or a test) wants an interface.
// Once, with the rest of the kit's set-up (EnsureKitInit).
void InstallAccessFactory();
// A screen reader started after the program finds it: Qt's bridge follows the
// session's accessibility status (EnsureKitInit).
void FollowAccessStatus();

}  // namespace kit_detail
