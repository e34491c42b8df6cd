// LobbyEvents: what the lobby lists tell their model when a record is added, changed or
// removed. Every notification is empty here; each lobby kind overrides the ones it
// reacts to. The lists take the events object by pointer; null tells nobody.
#pragma once

class c_account_data;
struct LobbyPlayer;
struct LobbyGame;
struct LobbyRoundEntry;
struct LobbyTableEntry;

class LobbyEvents
{
public:
    virtual ~LobbyEvents() {}

    virtual void OnPlayerChanged(LobbyPlayer* /*aPlayer*/) {}
    virtual void OnPlayerRemoved(LobbyPlayer* /*aPlayer*/) {}
    virtual void OnGameStart(LobbyGame* /*aGame*/, bool /*aNotify*/) {}
    virtual void OnGameUpdate(LobbyGame* /*aGame*/) {}
    virtual void OnGameEnd(LobbyGame* /*aGame*/) {}
    virtual void OnRoundEntryAdded(int /*aRound*/, LobbyRoundEntry* /*aEntry*/) {}
    virtual void OnRoundEntryResult(int /*aRound*/, LobbyRoundEntry* /*aEntry*/) {}
    virtual void OnRoundEntryChanged(int /*aRound*/, LobbyRoundEntry* /*aEntry*/) {}
    virtual void OnTableEntryAdded(LobbyTableEntry* /*aEntry*/) {}
    virtual void OnTableEntryChanged(LobbyTableEntry* /*aEntry*/) {}
    virtual void OnTableEntryRemoved(LobbyTableEntry* /*aEntry*/) {}
    virtual void OnProgress(c_account_data* /*aOwnClub*/) {}
};
