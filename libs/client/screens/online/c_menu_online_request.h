// c_menu_online_request: the wait dialog of the club screens' requests. The caller fills the
// menu state's request client, names its language section and whether a failure closes the
// dialog at once, sets the header and action texts and shows it modally with itself as
// caller; the dialog follows the request on its three lamps and ends with 0 (succeeded),
// 1 (cancelled) or 2 (failed). It reads nothing of the reply for the caller. In the texts it
// shows "#name" becomes the request's "name" value and "#playername" is dropped.
#pragma once

#include "libs/client/screens/common/c_menu_request_wait.h"

class c_control;

class c_menu_online_request : public c_menu_request_wait
{
public:
    c_menu_online_request();

    // The caller's section (success and failure texts) and whether a failure ends the dialog
    // at once with result 2; kept until the dialog has closed.
    void set_context(const QNVString& section, bool close_on_failure);
    bool get_close_on_failure() const { return m_close_on_failure != 0; }

    bool bind_controls() override;
    void open() override;
    void on_closed() override;

protected:
    QNVString fill_placeholders(const QNVString& text) const override;
    void settle_failure() override;

private:
    unsigned char m_close_on_failure = 0;
    c_control* m_shade = nullptr;
};
