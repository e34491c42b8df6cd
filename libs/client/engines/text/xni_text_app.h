// xni_text_app: what the text windows take from the application: the texture pool that holds
// their frame textures and the console whose font serves a window given none. The
// application installs both; until then there is neither.
#pragma once

class c_xni_cons;
class c_xni_texture_pool;

void xni_set_text_pool(c_xni_texture_pool* pool);
c_xni_texture_pool* xni_get_text_pool();
void xni_set_console(c_xni_cons* console);
c_xni_cons* xni_get_console();
