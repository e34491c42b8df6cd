#include "libs/forms/TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* aOwner)
    : mOwner(aOwner)
{
    if (mOwner)
        mOwner->mOwned.push_back(this);
}

TComponent::~TComponent()
{
    DestroyOwned();
    if (mOwner)
    {
        std::vector<TComponent*>& list = mOwner->mOwned;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::DestroyOwned()
{
    // Each owned component takes itself out of the list as it is deleted.
    while (!mOwned.empty())
        delete mOwned.back();
}
