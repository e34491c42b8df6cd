// The model control's behaviours: what moves in its picture. A behaviour belongs to one
// model control, which runs it once a frame and passes it the messages screens send.
// Behaviours are made by factories kept in one program-wide registry sorted by name (case
// ignored); a model script names the behaviour it wants.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class QNVMLElement;
class c_ctrl_model;
class c_settings_manager;
class c_sound_manager;

class c_ctrl_model_behavior
{
public:
    c_ctrl_model_behavior(const QNVString& name, c_ctrl_model* model);
    virtual ~c_ctrl_model_behavior();
    c_ctrl_model_behavior(const c_ctrl_model_behavior&) = delete;
    c_ctrl_model_behavior& operator=(const c_ctrl_model_behavior&) = delete;

    virtual void behave(int elapsed_ms) = 0;
    // Reads the behaviour's own script attributes from the model control's element; false
    // ends the control's load.
    virtual bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings);
    virtual c_control::msg_result handle_message(const c_control::msg& message);

    const QNVString& get_name() const { return m_name; }
    c_ctrl_model* get_model() const { return m_model; }

protected:
    c_ctrl_model* m_model; // the owner
    QNVString m_name;
};

// Makes behaviours of one kind. A registered factory stays registered until its owner
// removes it, or for the rest of the program.
class c_ctrl_model_behavior_factory
{
public:
    explicit c_ctrl_model_behavior_factory(const QNVString& name);
    c_ctrl_model_behavior_factory(const c_ctrl_model_behavior_factory&) = delete;
    c_ctrl_model_behavior_factory& operator=(const c_ctrl_model_behavior_factory&) = delete;

    // A new behaviour for the model, owned by the caller.
    virtual c_ctrl_model_behavior* create(c_ctrl_model* model) = 0;
    const QNVString& get_name() const { return m_name; }

    // The registry (factory pointers, not owned), created empty on first use.
    static QNVList& registry();
    // False when a factory of that name (case ignored) is registered already; the new one
    // then stays the caller's.
    static bool add_factory(c_ctrl_model_behavior_factory* factory);
    // Takes the factory out of the registry when it is the one registered under its name (its
    // owner goes before the program ends).
    static void remove_factory(const c_ctrl_model_behavior_factory* factory);
    // A new behaviour from the factory of that name (case ignored); none when no factory has it.
    static c_ctrl_model_behavior* create_behavior(const QNVString& name, c_ctrl_model* model);

protected:
    ~c_ctrl_model_behavior_factory() = default; // never deleted through the base

private:
    QNVString m_name;
};

// The search key of a look-up: makes nothing.
class c_ctrl_model_behavior_factory_tmp : public c_ctrl_model_behavior_factory
{
public:
    explicit c_ctrl_model_behavior_factory_tmp(const QNVString& name)
        : c_ctrl_model_behavior_factory(name)
    {
    }
    c_ctrl_model_behavior* create(c_ctrl_model*) override { return nullptr; }
};
