// c_xni_texture: one engine texture loaded from an image file, with its file name and size.
#pragma once

#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

class c_xni_texture : public c_xni_debug
{
public:
    c_xni_texture();
    ~c_xni_texture();
    c_xni_texture(const c_xni_texture&) = delete;
    c_xni_texture& operator=(const c_xni_texture&) = delete;

    // 0, or 2000 when no texture results.
    int create(const char* file_name, unsigned int pixel_layout, unsigned int mipmap_mode,
               unsigned int alpha_format);
    // create with the layout for the screen's colour depth (16: layout 1, else 2), mipmap
    // mode 3, alpha format 2.
    int load(const char* file_name, int color_depth);
    // What the texture pool calls when an item's texture is first needed.
    int hash_create(const char* file_name, int color_depth) { return load(file_name, color_depth); }
    int release(int force);

    NiSourceTexture* get_texture() const { return m_texture; }
    const QNVString& get_file_name() const { return m_file_name; }
    int get_width() const { return m_width; }
    int get_height() const { return m_height; }

private:
    QNVString m_file_name;
    NiPointer<NiSourceTexture> m_texture;
    int m_width = 0;
    int m_height = 0;
};
