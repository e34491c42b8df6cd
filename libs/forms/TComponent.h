// TComponent: root of the form objects. A component may own others: they are
// deleted with it, newest first (ownership never moves, whatever the window parent).
#pragma once

#include "libs/forms/FormsTypes.h"

#include <string>
#include <vector>

class TComponent
{
public:
    explicit TComponent(TComponent* aOwner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return mOwner; }
    const std::string& Name() const { return mName; }
    void SetName(const std::string& aName) { mName = aName; }

protected:
    // Deletes every owned component now (derived classes call it before they release
    // what the owned ones may still use).
    void DestroyOwned();

private:
    TComponent* mOwner;
    std::vector<TComponent*> mOwned;
    std::string mName;
};
