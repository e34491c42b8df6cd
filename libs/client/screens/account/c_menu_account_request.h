// c_menu_account_request: the request wait dialog of the account screens (log-in,
// registration, forgotten password, password change). Besides the wait dialog's work it
// replaces "#name" and "#email" in every text it shows, and it shows an error its caller
// found itself (a local code) without contacting a server.
#pragma once

#include "libs/client/screens/common/c_menu_request_wait.h"

class c_menu_account_request : public c_menu_request_wait
{
public:
    enum
    {
        // A local error is shown; no request goes out.
        PHASE_LOCAL_ERROR = 6
    };

    c_menu_account_request();

    // Set by the caller before every showing; local code 0 for a normal request.
    void set_placeholders(const QNVString& name, const QNVString& email, int local_code);

    const QNVString& get_placeholder_name() const { return m_name; }
    const QNVString& get_placeholder_email() const { return m_email; }
    int get_local_code() const { return m_local_code; }

    void on_opened() override;

protected:
    void run_phase() override;
    QNVString fill_placeholders(const QNVString& text) const override;
    int ok_result() const override;

private:
    QNVString m_name;
    QNVString m_email;
    int m_local_code = 0;
};
