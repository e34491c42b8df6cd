// account_name_memory: where the account area remembers, per world, the account name last
// logged in. The game keeps it in the registry of the current user, key
// "Software\Veltrum\Kickvale\Accounts\" + world name, text value "name"; a test hands the
// area a memory of its own.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_account_name_memory
{
public:
    virtual ~c_account_name_memory() {}
    // The name remembered for the world; empty when none.
    virtual QNVString read(const QNVString& world) = 0;
    virtual bool write(const QNVString& world, const QNVString& name) = 0;
};

class c_registry_account_names : public c_account_name_memory
{
public:
    static const char* const key_base;

    // The world's key below the base. A world name comes from the master server: a
    // backslash in it would name another key, so backslashes are dropped.
    static QNVString key_for(const QNVString& world);

    // The world's key is created when it is missing.
    QNVString read(const QNVString& world) override;
    bool write(const QNVString& world, const QNVString& name) override;
};
