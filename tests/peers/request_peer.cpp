/*
 * Turns one setup into a script with a single handler, registered for the setup's message id. The
 * handler looks at the setup for each frame and returns the steps to play, an empty list meaning
 * no answer.
 */
#include "tests/peers/request_peer.h"

peer_script request_peer_script(const request_peer_setup& aSetup)
{
    peer_script script;
    // The setup is captured by value, so the script stays valid after the caller's setup is gone.
    script.on_call(aSetup.id,
                   [aSetup](const peer_frame& aFrame)
                   {
                       peer_steps steps;
                       if (aSetup.answer == request_peer_setup::silence)
                           return steps;
                       if (aSetup.answer == request_peer_setup::hang_up)
                       {
                           steps.push_back(peer_step::close());
                           return steps;
                       }
                       const std::string text =
                           aSetup.reply_text ? aSetup.reply_text(aFrame.text(aSetup.scrambled_requests)) : "";
                       // The split step takes the gap itself, so the separate wait below serves
                       // whole replies only.
                       if (!aSetup.cuts.empty())
                       {
                           steps.push_back(peer_step::split(aSetup.id, text, aSetup.cuts, aSetup.gap_ms,
                                                            aSetup.scrambled_replies));
                           return steps;
                       }
                       if (aSetup.gap_ms > 0)
                           steps.push_back(peer_step::wait(aSetup.gap_ms));
                       steps.push_back(peer_step::frame(aSetup.id, text, aSetup.scrambled_replies));
                       return steps;
                   });
    return script;
}
