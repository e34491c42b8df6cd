// App_CommandExecuter: runs a text of commands such as the server sends ("name:argument",
// pieces joined by '|') against a table of named handlers. A piece beginning with '!' is a
// comment. The table owns its entries; the entry added last wins a name used twice.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One named command of the table.
class App_CommandRefference
{
public:
    explicit App_CommandRefference(const std::string& command_name)
        : name(command_name)
    {
    }
    virtual ~App_CommandRefference() = default;
    // The handler's status, or 10000 when the entry has no handler or object.
    virtual int call(const std::string& arguments) = 0;

    std::string name;
};

// An entry bound to a member operation of a handler object (not owned).
template <class T>
class CommandRefferenceDefined : public App_CommandRefference
{
public:
    typedef int (T::*handler_t)(const std::string& arguments);

    CommandRefferenceDefined(const std::string& command_name, T* object, handler_t handler)
        : App_CommandRefference(command_name)
        , m_object(object)
        , m_handler(handler)
    {
    }

    int call(const std::string& arguments) override;

private:
    T* m_object;
    handler_t m_handler;
};

// The log line of an entry called without handler or object; 10000.
int app_command_not_enough_parameters(int line);

template <class T>
int CommandRefferenceDefined<T>::call(const std::string& arguments)
{
    if (!m_object || !m_handler)
        return app_command_not_enough_parameters(__LINE__);
    return (m_object->*m_handler)(arguments);
}

class App_CommandExecuter
{
public:
    template <class T>
    void add(const std::string& name, T* object, typename CommandRefferenceDefined<T>::handler_t handler)
    {
        m_entries.push_back(std::unique_ptr<App_CommandRefference>(new CommandRefferenceDefined<T>(name, object, handler)));
    }
    void clear() { m_entries.clear(); }
    int count() const { return static_cast<int>(m_entries.size()); }

    // Runs every piece of the '|'-separated text in order; results are not collected: 0.
    int run_list(const std::string& text);
    // One "name:argument" item: the handler's status, 10000 when the name is unknown.
    int execute(const std::string& item);
    // Exact, case-sensitive; the entry added last first. None: null.
    App_CommandRefference* find(const std::string& name) const;

private:
    std::vector<std::unique_ptr<App_CommandRefference>> m_entries;
};

// The text without leading and trailing blanks and control characters.
std::string app_command_trim(const std::string& text);
// The text cut at every delimiter (an empty text gives one empty piece).
std::vector<std::string> app_command_split(const std::string& text, char delimiter);
