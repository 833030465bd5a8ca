#include "ZentharApp.h"

// The one application object, made before main runs.
CZentharApp theApp;

int main(int argc, char** argv)
{
    return theApp.Run(argc, argv);
}
