// m3d_state_slot: how the shell holds each of its two states (the menus and the match). A
// slot builds its state at the shell's start with what that state's init takes, gives it up
// at the end and answers the state the shell switches to. The shell's own slots are typed by
// the state they hold; a test may hand the shell slots of its own.
#pragma once

#include "libs/client/states/c_m3d_state.h"

class NiNode;
class NiRenderer;
class c_m3d_mouse;

// What the states get at their start.
struct m3d_state_context
{
    c_m3d_app* app = nullptr;
    const xni_services* services = nullptr; // the application's, for the state's clock
    c_m3d_mouse* mouse = nullptr;
    void* lobby_client = nullptr; // the menus' lobby client, handed to the match
    NiNode* scene = nullptr;
    NiRenderer* renderer = nullptr;
    int width = 0;
    int height = 0;
};

class m3d_state_slot
{
public:
    virtual ~m3d_state_slot() = default;
    // 0, or non-zero when the state cannot start.
    virtual int init(const m3d_state_context& context) = 0;
    virtual int release(int force) = 0;
    virtual c_m3d_state* get_state() = 0;
    // The lobby client the menus keep (none elsewhere).
    virtual void* get_lobby_client() { return nullptr; }
};

// What every slot that owns its state shares; each kind of slot starts its state with the
// arguments that state takes.
template <class State>
class m3d_state_holder : public m3d_state_slot
{
public:
    int release(int force) override { return m_state.release(force); }
    c_m3d_state* get_state() override { return &m_state; }
    State& get_owned() { return m_state; }

protected:
    State m_state;
};

// A slot that owns its state and starts it with the shell and the services alone.
template <class State>
class m3d_owned_state_slot : public m3d_state_holder<State>
{
public:
    int init(const m3d_state_context& context) override
    {
        return this->m_state.init(context.app, context.services);
    }
};

// The menus' slot: the menu state starts with the shell, the mouse pointer, the scene root,
// the renderer and the screen size, and keeps the lobby client the match is given.
template <class MenuState>
class m3d_menu_state_slot : public m3d_state_holder<MenuState>
{
public:
    int init(const m3d_state_context& context) override
    {
        return this->m_state.init(context.app, context.mouse, context.scene, context.renderer, context.width,
                                  context.height);
    }
    void* get_lobby_client() override { return this->m_state.lobby_client_for_match(); }
};

// The match's slot: the match state starts with the shell, the mouse pointer, the menus'
// lobby client, the scene root, the renderer and the screen size.
template <class GameState>
class m3d_game_state_slot : public m3d_state_holder<GameState>
{
public:
    int init(const m3d_state_context& context) override
    {
        return this->m_state.init(context.app, context.mouse, context.lobby_client, context.scene,
                                  context.renderer, context.width, context.height);
    }
};
