// quillmar: the desktop settings program of the Tarnel TK7400QX keyboard.
#include "app/quillmar_app.h"

int main(int argc, char** argv) {
    quillmar::CQuillmarApp app(argc, argv);
    return app.InitInstance();
}
