/*
 * Adapts the common request wait dialog to the club screens by adding a shade, a choice of how a
 * failure ends and its own placeholder filling. The phases and lamps stay with
 * c_menu_request_wait.
 */
#include "libs/client/screens/online/c_menu_online_request.h"

#include "libs/client/network/c_network_client_request.h"
#include "libs/network/network_server_text.h"

namespace
{
const int ID_SHADE = 108;
const float SHADE_ALPHA = 0.19f;
} // namespace

c_menu_online_request::c_menu_online_request()
    : c_menu_request_wait("online_request")
{
    m_connect_failure_fails_send = true;
}

void c_menu_online_request::set_context(const QNVString& section, bool close_on_failure)
{
    set_caller_section(section);
    m_close_on_failure = close_on_failure ? 1 : 0;
}

bool c_menu_online_request::bind_controls()
{
    return c_menu_request_wait::bind_controls() && bind(m_shade, ID_SHADE);
}

void c_menu_online_request::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_shade->set_alpha(SHADE_ALPHA);
    c_menu_request_wait::open();
}

void c_menu_online_request::on_closed()
{
    // The choice holds for one showing, so set_context has to be called again before the next.
    m_close_on_failure = 0;
}

void c_menu_online_request::settle_failure()
{
    if (!m_close_on_failure)
    {
        c_menu_request_wait::settle_failure();
        return;
    }
    // Both buttons go off because the dialog ends here with result 2, without waiting for a click.
    set_buttons(false, false);
    end_with(RESULT_FAILED);
}

QNVString c_menu_online_request::fill_placeholders(const QNVString& text) const
{
    c_network_client_request* client = request_client();
    QNVString filled = text;
    filled.Replace("#playername", "");
    // Without a request client the placeholder is replaced by nothing.
    filled.Replace("#name", client ? get_key_value(client->get_plain_request_text(), "name") : QNVString());
    return filled;
}
