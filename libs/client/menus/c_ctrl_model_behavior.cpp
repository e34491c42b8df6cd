/*
 * Gives behaviours their default answers and runs the name-sorted list that turns a script's
 * behaviour name into an object. Adding, removing and creating go through the same comparison, so
 * the sort order and the look-ups agree. A factory must be added before a control asks for its
 * name, and must stay alive while it is in the list.
 */
#include "libs/client/menus/c_ctrl_model_behavior.h"

namespace
{
// Both sides are factories, the key included, which is why create_behavior wraps a bare name in a
// temporary factory.
int compare_factory_names(const void* item, const void* key)
{
    const c_ctrl_model_behavior_factory* a = static_cast<const c_ctrl_model_behavior_factory*>(item);
    const c_ctrl_model_behavior_factory* b = static_cast<const c_ctrl_model_behavior_factory*>(key);
    return a->get_name().CompareNoCase(b->get_name());
}
} // namespace

c_ctrl_model_behavior::c_ctrl_model_behavior(const QNVString& name, c_ctrl_model* model)
    : m_model(model)
    , m_name(name)
{
}

c_ctrl_model_behavior::~c_ctrl_model_behavior() = default;

bool c_ctrl_model_behavior::load(QNVMLElement*, c_sound_manager*, c_settings_manager*)
{
    return true;
}

c_control::msg_result c_ctrl_model_behavior::handle_message(const c_control::msg&)
{
    return c_control::msg_result();
}

c_ctrl_model_behavior_factory::c_ctrl_model_behavior_factory(const QNVString& name)
    : m_name(name)
{
}

// The list is allocated and not deleted, so a factory destroyed during program exit can still take
// itself out.
QNVList& c_ctrl_model_behavior_factory::registry()
{
    // Process-wide: the register of behaviour factories, which the model controls of every
    // menu script of the run make their behaviours from by name; lives as long as the program.
    static QNVList* list = new QNVList;
    return *list;
}

bool c_ctrl_model_behavior_factory::add_factory(c_ctrl_model_behavior_factory* factory)
{
    if (!factory)
        return false;
    int at = 0;
    if (registry().Search(&compare_factory_names, factory, at))
        return false;
    registry().AddSorted(&compare_factory_names, factory);
    return true;
}

void c_ctrl_model_behavior_factory::remove_factory(const c_ctrl_model_behavior_factory* factory)
{
    int at = 0;
    // The pointer check matters for a factory refused as a duplicate: removing it must not remove
    // the one that holds the name.
    if (factory && registry().Search(&compare_factory_names, factory, at) && registry().Get(at) == factory)
        registry().Delete(at);
}

c_ctrl_model_behavior* c_ctrl_model_behavior_factory::create_behavior(const QNVString& name, c_ctrl_model* model)
{
    const c_ctrl_model_behavior_factory_tmp key(name);
    int at = 0;
    if (!registry().Search(&compare_factory_names, &key, at))
        return nullptr;
    return static_cast<c_ctrl_model_behavior_factory*>(registry().Get(at))->create(model);
}
