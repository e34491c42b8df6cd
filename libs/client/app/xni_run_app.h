// The application factory and the end-of-run report of the game client. The run routine
// itself, xni_run_app, is declared with the crash guard that runs it.
#pragma once

class c_xni_app;
struct xni_run_context;

// The exit code of a run whose application could not start.
const int XNI_RUN_FAILED = 1;

// The whole start-up read (the run's region, quality, window and logging settings, the
// internet check), then the one application object, belonging to the run.
c_xni_app* xni_create_app(xni_run_context& run);
// The one application object, made on the first call after the run's internet check.
c_xni_app* xni_get_app_instance(xni_run_context& run, const char* caption, int width, int height, int depth,
                                int quality);
// "Nimbus NiRefObject counts" line, and the leak line when objects were left over.
void xni_report_leaks(unsigned int initial, unsigned int final_count);
