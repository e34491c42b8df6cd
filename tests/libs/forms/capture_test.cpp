// Capturing a shown page: a drawn page has more than one colour, an empty one has one.
#include "tests/libs/forms/FormsTestSupport.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <memory>

TEST_SUITE("forms")
{
    TEST_CASE("a captured page with controls is not blank; an empty panel is")
    {
        std::unique_ptr<TForm> form(new TForm());
        form->SetClientSize(360, 220);
        form->SetCaption("Capture");
        TPanel* empty = new TPanel(form.get());
        empty->SetBounds(0, 0, 360, 60);
        empty->SetColor(clWhite);
        TPanel* page = new TPanel(form.get());
        // The page begins below the empty panel. Its controls are placed from the page's own
        // corner, and so are the pixels of its capture.
        page->SetBounds(0, 60, 360, 160);
        page->SetColor(clWhite);
        TStaticText* header = new TStaticText(page);
        header->SetBounds(10, 5, 300, 18);
        header->Font()->SetBold(true);
        header->SetCaption("Maintenance - performing");
        TLabel* link = new TLabel(page);
        link->SetBounds(10, 30, 300, 16);
        link->Font()->SetColor(clBlue);
        link->SetCaption("WWWWWWWWWWWWWWWWWWWW");
        TProgressBar* bar = new TProgressBar(page);
        bar->SetBounds(10, 60, 300, 16);
        bar->SetPosition(50);
        TButton* button = new TButton(page);
        button->SetBounds(10, 90, 80, 24);
        button->SetCaption("Ok");
        TBevel* bevel = new TBevel(page);
        bevel->SetBounds(0, 150, 360, 2);
        bevel->SetShape(bsTopLine);

        form->SetPosition(poScreenCenter);
        form->Show();
        // The controls paint while messages are handled, so the capture has to wait. PumpFor's
        // condition is never true, so it takes the full time.
        PumpFor(100);

        TPixelCapture emptyShot;
        REQUIRE(emptyShot.Capture(empty));
        CHECK(emptyShot.Width() == 360);
        CHECK(emptyShot.Height() == 60);
        CHECK(emptyShot.IsBlank());
        CHECK(emptyShot.Pixel(5, 5) == 0xFFFFFF);

        TPixelCapture shot;
        REQUIRE(shot.Capture(page));
        CHECK_FALSE(shot.IsBlank());
        CHECK(shot.DistinctColours(16) >= 4);
        // This point is right of the controls, which end at x 310, and above the bevel at y 150.
        CHECK(shot.Pixel(350, 140) == 0xFFFFFF); // the panel's own colour

        // The blue label draws blue text on the white page.
        bool blue = false;
        // The rows 30 to 45 are those of the label. Pixel answers red in the high byte and blue in
        // the low one, so only a pixel of pure blue counts and a blended letter edge does not.
        for (int y = 30; y < 46 && !blue; ++y)
            for (int x = 10; x < 200 && !blue; ++x)
                blue = shot.Pixel(x, y) == 0x0000FF;
        CHECK(blue);

        TPixelCapture whole;
        REQUIRE(whole.Capture(form.get()));
        // The height is that of the client area set above, without the title bar.
        CHECK(whole.Height() == 220);
        const std::string file = "forms_capture.bmp";
        REQUIRE(whole.SaveToBitmapFile(file));
        // Opened at its end, so the read position is the file's size.
        std::ifstream in(file.c_str(), std::ios::binary | std::ios::ate);
        // 54 bytes of headers, then 3 bytes a pixel. A row of 360 * 3 = 1080 bytes is a multiple
        // of 4 and needs no padding, which gives 237654 in all.
        CHECK(static_cast<long>(in.tellg()) == 54 + 360 * 3 * 220);
        // Windows does not delete the file while this stream has it open.
        in.close();
        std::remove(file.c_str());

        form->Hide();
        TPixelCapture hidden;
        CHECK_FALSE(hidden.Capture(page));
    }

    TEST_CASE("a picture loaded from a bitmap file is drawn")
    {
        // A 4 x 2 red bitmap written here.
        const std::string file = "forms_red.bmp";
        {
            // A row is 4 * 3 = 12 bytes, already a multiple of 4 as the format demands. Another
            // width may need padding, and the loop below that fills the pixels in one run would no
            // longer fit.
            const int width = 4, height = 2, row = 12;
            unsigned char data[54 + row * height] = {};
            data[0] = 'B';
            data[1] = 'M';
            // The whole file is 54 + 24 = 78 bytes, so the low byte of the size field is enough;
            // the other sizes here fit in one byte too.
            data[2] = sizeof(data);
            data[10] = 54;
            data[14] = 40;
            data[18] = width;
            data[22] = height;
            data[26] = 1;
            data[28] = 24;
            for (int i = 0; i < width * height; ++i)
                data[54 + i * 3 + 2] = 0xFF; // BGR
            // The stream closes at the end of this block, so the file is complete before the image
            // loads it.
            std::ofstream out(file.c_str(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(data), sizeof(data));
        }
        std::unique_ptr<TForm> form(new TForm());
        form->SetColor(clWhite);
        TImage* image = new TImage(form.get());
        image->SetBounds(0, 0, 40, 20);
        CHECK_FALSE(image->LoadFromFile("no_such_picture.bmp"));
        CHECK_FALSE(image->HasPicture());
        REQUIRE(image->LoadFromFile(file));
        form->Show();
        PumpFor(50);
        TPixelCapture shot;
        REQUIRE(shot.Capture(image));
        // Unstretched, the picture covers only 4 by 2 pixels at the top left: (1, 1) is inside it,
        // while (20, 10) shows the form's white.
        CHECK(shot.Pixel(1, 1) == 0xFF0000);
        CHECK(shot.Pixel(20, 10) == 0xFFFFFF);
        // Stretched, it fills the 40 by 20 control, so (20, 10) turns red. The new capture shows
        // this without messages being pumped in between.
        image->SetStretch(true);
        REQUIRE(shot.Capture(image));
        CHECK(shot.Pixel(20, 10) == 0xFF0000);
        std::remove(file.c_str());
    }
}
