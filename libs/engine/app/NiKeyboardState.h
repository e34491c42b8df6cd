// The keys held down, by the engine's key codes, and the Caps Lock toggle. Virtual-key codes
// become key codes through one process-wide table that the first keyboard state builds and
// FreeKeyTable frees again.
#pragma once

class NiKeyboardState
{
public:
    // Engine key codes the framework itself looks at.
    enum
    {
        KEY_SHIFT = 16,
        KEY_CONTROL = 17,
        KEY_ALT = 18,
        KEY_CAPS_LOCK = 20,
        KEY_LEFT_WINDOWS = 91,
        KEY_RIGHT_WINDOWS = 92
    };

    // Key flags of the input hooks.
    enum
    {
        FLAG_CONTROL = 0x01,
        FLAG_ALT = 0x02,
        FLAG_WINDOWS = 0x04,
        FLAG_SHIFT = 0x08,
        FLAG_CAPS_LOCK = 0x10
    };

    // The toggle starts as the system reports the Caps Lock key.
    explicit NiKeyboardState(bool bCapsLockOn);

    // The key code of a virtual key (its low byte); 0 for keys the engine does not know.
    static unsigned char MapKey(unsigned int uiVirtualKey);
    static void FreeKeyTable();

    bool IsKeyDown(unsigned int uiCode) const;
    void SetKeyDown(unsigned int uiCode);
    // Releasing Caps Lock flips the toggle.
    void SetKeyUp(unsigned int uiCode);
    unsigned int KeyFlags() const;
    bool IsCapsLockOn() const { return m_bCapsLock; }

private:
    bool m_bCapsLock;
    unsigned char m_aucDown[16];
};

// Which mouse buttons are down: index 1 left, 2 middle, 3 right.
class NiMouseButtonState
{
public:
    // Mouse flags of the mouse hooks (the first four as the key flags).
    enum
    {
        FLAG_LEFT = 0x10,
        FLAG_RIGHT = 0x20,
        FLAG_MIDDLE = 0x40
    };

    void SetButton(unsigned int uiIndex);
    void ClearButton(unsigned int uiIndex);
    bool IsButtonDown(unsigned int uiIndex) const;

    // The mouse flags of a mouse message: Control, Shift and the buttons from the message's
    // button word, Alt and the Windows keys from the keyboard.
    static unsigned int MouseFlags(unsigned int uiButtonWord, const NiKeyboardState& kKeyboard);

private:
    unsigned char m_aucDown[3] = {0, 0, 0};
};
