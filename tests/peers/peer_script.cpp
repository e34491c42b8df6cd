/*
 * Turns calls into step and rule data that the server later plays back. The step factories fill
 * just the fields their kind needs, and the setters return the script itself so calls can be
 * chained. For each received frame steps_for looks through the rules in the order added, then
 * falls back on the handler of otherwise_call, then on the fixed steps of otherwise.
 */
#include "tests/peers/peer_script.h"

#include "libs/network/network_frame.h"
#include "libs/network/network_scramble.h"

std::string peer_scrambled(const std::string& aText)
{
    std::string out = aText;
    if (!out.empty())
        scramble_text(&out[0], static_cast<int>(out.size()));
    return out;
}

std::string peer_frame_bytes(int aType, const std::string& aBody)
{
    std::string out(network_frame_header_size, '\0');
    // The length field counts the body alone, not the header in front of it.
    network_frame_write_header(&out[0], aType, static_cast<int>(aBody.size()));
    return out + aBody;
}

std::string peer_frame::text(bool aUnscramble) const
{
    return aUnscramble ? peer_scrambled(body) : body;
}

peer_step peer_step::frame(int aType, const std::string& aText, bool aScrambled)
{
    peer_step s;
    s.kind = send_frame;
    s.type = aType;
    s.bytes = aScrambled ? peer_scrambled(aText) : aText;
    return s;
}

peer_step peer_step::split(int aType, const std::string& aText, std::vector<int> aCuts, int aGapMs,
                           bool aScrambled)
{
    // The cuts are stored as given; the server drops unusable ones when it runs the step.
    peer_step s = frame(aType, aText, aScrambled);
    s.kind = send_split;
    s.cuts = aCuts;
    s.ms = aGapMs;
    return s;
}

peer_step peer_step::raw(const std::string& aBytes)
{
    peer_step s;
    s.kind = send_raw;
    s.bytes = aBytes;
    return s;
}

peer_step peer_step::header(int aType, int aLengthField)
{
    std::string bytes(network_frame_header_size, '\0');
    network_frame_write_header(&bytes[0], aType, aLengthField);
    // Sent as raw bytes, so the length field goes out even when no body matches it.
    return raw(bytes);
}

peer_step peer_step::echo()
{
    peer_step s;
    s.kind = echo_frame;
    return s;
}

peer_step peer_step::wait(int aMs)
{
    peer_step s;
    s.kind = pause;
    s.ms = aMs;
    return s;
}

peer_step peer_step::close()
{
    peer_step s;
    s.kind = close_connection;
    return s;
}

peer_script& peer_script::on_accept(peer_steps aSteps)
{
    mAccept = aSteps;
    return *this;
}

peer_script& peer_script::on(int aType, peer_steps aSteps, int aTimes)
{
    return on_call(
        aType, [aSteps](const peer_frame&) { return aSteps; }, aTimes);
}

peer_script& peer_script::on_call(int aType, peer_handler aHandler, int aTimes)
{
    mRules.push_back(rule{aType, aHandler, aTimes, 0});
    return *this;
}

peer_script& peer_script::otherwise(peer_steps aSteps)
{
    mOtherwise = aSteps;
    // The flag tells an empty step list from none set: with an empty one the frame still counts as
    // taken and is not relayed.
    mHasOtherwise = true;
    return *this;
}

peer_script& peer_script::otherwise_call(peer_handler aHandler)
{
    mOtherwiseCall = aHandler;
    return *this;
}

peer_script& peer_script::on_close(std::function<void(int)> aHandler)
{
    mClose = aHandler;
    return *this;
}

peer_script& peer_script::concurrent(bool aConcurrent)
{
    mConcurrent = aConcurrent;
    return *this;
}

peer_script& peer_script::keep_frames(bool aKeep)
{
    mKeepFrames = aKeep;
    return *this;
}

peer_script& peer_script::relay(bool aRelay)
{
    mRelay = aRelay;
    return *this;
}

peer_script& peer_script::receive_buffer(int aBytes)
{
    mReceiveBuffer = aBytes;
    return *this;
}

bool peer_script::steps_for(const peer_frame& aFrame, peer_steps& aOut)
{
    for (rule& r : mRules)
    {
        // A used-up rule lets later ones of its type through: after on(5, a, 1) and on(5, b) the
        // first frame 5 gets a, the following ones b. An unlimited rule hides those added after it
        // for the same type.
        if (r.type != aFrame.type || (r.times > 0 && r.used >= r.times))
            continue;
        // Unlimited rules count nothing, so that concurrent callers share no state.
        if (r.times > 0)
            ++r.used;
        aOut = r.handler(aFrame);
        // True even when the handler gave no steps.
        return true;
    }
    if (mOtherwiseCall)
    {
        aOut = mOtherwiseCall(aFrame);
        return true;
    }
    if (mHasOtherwise)
    {
        aOut = mOtherwise;
        return true;
    }
    return false;
}

peer_script& peer_script::backlog(int aBacklog)
{
    mBacklog = aBacklog;
    return *this;
}

peer_script& peer_script::hold_accept(bool aHold)
{
    mHoldAccept = aHold;
    return *this;
}
