// m3d_state_slot: how the shell holds each of its two states (the menus and the match). A
// slot builds its state at the shell's start, gives it up at the end and answers the state
// the shell switches to. Until the real states exist the shell runs its own stand-ins.
#pragma once

#include "libs/client/states/c_m3d_state.h"

class NiNode;
class NiRenderer;
class c_m3d_mouse;

// What a state gets at its start.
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

// A slot that owns its state.
template <class State>
class m3d_owned_state_slot : public m3d_state_slot
{
public:
    int init(const m3d_state_context& context) override { return m_state.init(context.app, context.services); }
    int release(int force) override { return m_state.release(force); }
    c_m3d_state* get_state() override { return &m_state; }
    State& get_owned() { return m_state; }

private:
    State m_state;
};

// A slot with nothing behind it yet: the base state, which does nothing when run. It holds
// the place of the match until the match state exists.
typedef m3d_owned_state_slot<c_m3d_state> m3d_empty_state_slot;
