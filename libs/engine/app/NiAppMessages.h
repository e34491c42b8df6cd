// The window messages the framework and the game's window procedures handle, with the
// system's numbers.
#pragma once

namespace NiAppMessages
{
// These must stay equal to the Windows WM_ values, or the cases in HandleMessage would no longer
// match what the system sends.
const unsigned int kCreate = 0x0001;
const unsigned int kDestroy = 0x0002;
const unsigned int kMove = 0x0003;
const unsigned int kSize = 0x0005;
const unsigned int kPaint = 0x000F;
const unsigned int kClose = 0x0010;
// Carries the exit code in wParam; ProcessMessages takes it from the queue itself and does not
// dispatch it.
const unsigned int kQuit = 0x0012;
const unsigned int kEraseBackground = 0x0014;
const unsigned int kActivateApp = 0x001C;
const unsigned int kSetCursor = 0x0020;
const unsigned int kInputLanguageChange = 0x0051;
const unsigned int kNonClientRightButtonDown = 0x00A4;
const unsigned int kKeyDown = 0x0100;
const unsigned int kKeyUp = 0x0101;
const unsigned int kChar = 0x0102;
// Windows sends the Sys forms instead of the plain ones for keys pressed while Alt is held.
const unsigned int kSysKeyDown = 0x0104;
const unsigned int kSysKeyUp = 0x0105;
const unsigned int kSysChar = 0x0106;
const unsigned int kCommand = 0x0111;
const unsigned int kSysCommand = 0x0112;
const unsigned int kMouseMove = 0x0200;
const unsigned int kLeftButtonDown = 0x0201;
const unsigned int kLeftButtonUp = 0x0202;
const unsigned int kLeftButtonDoubleClick = 0x0203;
const unsigned int kRightButtonDown = 0x0204;
const unsigned int kRightButtonUp = 0x0205;
const unsigned int kMouseWheel = 0x020A;
} // namespace NiAppMessages
