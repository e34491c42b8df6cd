// Where the in-match network's messages leave: the lobby connection's message client in the
// game, a recorder in the tests. send answers whether the message went out.
#pragma once

class fb_match_transport
{
public:
    virtual ~fb_match_transport() {}
    virtual bool send(int type, const char* body, int length) = 0;
};
