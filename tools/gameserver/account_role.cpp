// The account server: registration (1000), forgotten password (1001), log-in (1002) with
// the whole club record, password change (1006).
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"

#include <algorithm>
#include <cctype>

namespace
{
// Takes the name by value because it lowers the copy in place. The word is found anywhere and in
// any case, so "xAdMiN1" counts as well.
bool has_admin(std::string aName)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 could become.
    std::transform(aName.begin(), aName.end(), aName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return aName.find("admin") != std::string::npos;
}

// Asks for at most 75 characters, exactly one '@' that is not the first character, and at least
// one dot. A dot may not come first, touch the '@' or follow another dot: "a@.b" fails on "@." and
// "a..b@c" on "..".
bool valid_email(const std::string& aEmail)
{
    const size_t at = aEmail.find('@');
    return aEmail.size() < 76 && at != std::string::npos && at > 0 && aEmail.find('@', at + 1) == std::string::npos &&
           aEmail.find('.') != std::string::npos && aEmail[0] != '.' && aEmail.find("@.") == std::string::npos &&
           aEmail.find("..") == std::string::npos && aEmail.find(".@") == std::string::npos &&
           game_text_is_plain(aEmail, 75) && aEmail.find(' ') == std::string::npos;
}

std::string register_account(game_store& aStore, const game_text& aRequest)
{
    const std::string name = aRequest.get("name");
    // The form of the texts is judged first, then the reserved word with its own error 25, and
    // only then is the store asked, so a request refused here never reaches it.
    if (!game_valid_login_text(name) || !game_valid_login_text(aRequest.get("pwd")) ||
        !valid_email(aRequest.get("email")) || !game_text_is_plain(name, 20))
        return game_error(game_store::bad_request);
    if (has_admin(name))
        return game_error(25);
    return game_error(aStore.register_account(name, aRequest.get("email"), aRequest.get("pwd")));
}

// A failed log-in gets the error alone. On success the fixed fields come first and the club
// record, which the store filled in during the same call, is appended to the same reply.
std::string log_in(game_store& aStore, const game_text& aRequest, house_language::language aLanguage)
{
    club_record club;
    const int outcome = aStore.log_in(aRequest.get("name"), aRequest.get("pwd"), &club);
    if (outcome != game_store::ok)
        return game_error(outcome);
    return game_reply()
               .add("error", 0)
               .add("motdh", house_texts_in(aLanguage).welcome_header)
               .add("motdm", house_texts_in(aLanguage).welcome_message)
               .add("sotd", "")
               .add("events", "")
               .add("etickets", "")
               .text() +
           game_store::club_text(club);
}
} // namespace

std::map<int, game_request_handler> account_handlers(game_store& aStore, std::shared_ptr<const house_language> aLanguage)
{
    // The handlers keep this bare pointer, so the store must outlive the returned map and a script
    // built from it.
    game_store* store = &aStore;
    std::map<int, game_request_handler> handlers;
    add_account_club_handlers(aStore, handlers);
    // insert does not replace a number that is already in the map. The call above adds 1004, 1005
    // and 4000, so none of these four is lost.
    handlers.insert(
        {{1000, [store](const game_text& r) { return register_account(*store, r); }},
         {1001, [store](const game_text& r)
          { return game_error(store->check_email(r.get("name"), r.get("email"))); }},
         {1002, [store, aLanguage](const game_text& r)
          { return log_in(*store, r, aLanguage ? aLanguage->current() : house_language::english); }},
         {1006, [store](const game_text& r)
          {
              // Only the new password's form is checked here; whether name, e-mail and old
              // password belong together is left to the store.
              if (!game_valid_login_text(r.get("newpwd")))
                  return game_error(game_store::bad_request);
              return game_error(store->change_password(r.get("name"), r.get("email"), r.get("pwd"), r.get("newpwd")));
          }}});
    return handlers;
}

peer_script account_script(game_store& aStore, int aMinVersion, std::shared_ptr<const house_language> aLanguage)
{
    return game_request_script("account", account_handlers(aStore, std::move(aLanguage)), aMinVersion);
}
