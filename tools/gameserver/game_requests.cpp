/*
 * Wraps a table of handlers into a peer script that answers each request with one reply of the
 * same type. The script holds its own copies of the role and the handlers, so the caller's may go
 * away; whatever a handler refers to must live on.
 */
#include "tools/gameserver/game_requests.h"

#include "tools/gameserver/game_server.h"

peer_script game_request_script(const std::string& aRole, const std::map<int, game_request_handler>& aHandlers,
                                int aMinVersion, bool aScrambled)
{
    peer_script script;
    script.keep_frames(false).backlog(128).concurrent();
    script.otherwise_call(
        [aRole, aHandlers, aMinVersion, aScrambled](const peer_frame& aFrame)
        {
            const auto found = aHandlers.find(aFrame.type);
            game_text request;
            std::string reply;
            // The order matters: the version can only be read once parse has succeeded, and a
            // handler runs only after both checks. A missing version counts as 0, below any
            // positive minimum.
            if (found == aHandlers.end() || !request.parse(aFrame.text(aScrambled)))
                reply = game_error(1);
            else if (aMinVersion > 0 && request.number("version", 0) < aMinVersion)
                reply = game_error(game_error_outdated);
            else
                reply = found->second(request);
            game_log(aRole + " #" + std::to_string(aFrame.connection) + " request " + std::to_string(aFrame.type) +
                     " name=" + request.get("name") + " -> " + reply.substr(0, reply.find(';')));
            return peer_steps{peer_step::frame(aFrame.type, reply)};
        });
    script.on_close([aRole](int aConnection)
                    { game_log(aRole + " #" + std::to_string(aConnection) + " closed"); });
    return script;
}

bool game_valid_login_text(const std::string& aText)
{
    if (aText.empty() || aText.size() > 20)
        return false;
    for (char c : aText)
        if (c < '!' || c > '~' || c == '"' || c == '\'' || c == ';')
            return false;
    return true;
}
