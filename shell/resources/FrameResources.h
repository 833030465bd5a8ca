#pragma once

#include <QKeyCombination>

#include <vector>

// Menu IDR_MAINFRAME. An item with a null text is a separator.
struct MenuItemResource {
    const char* text;
    unsigned id;
};

// A grayed popup shows in the menu bar but cannot be opened.
struct PopupResource {
    const char* text;
    bool grayed;
    std::vector<MenuItemResource> items;
};

const std::vector<PopupResource>& MainMenuResource();

// Accelerators IDR_MAINFRAME, all by key, none highlighting the menu bar.
struct AcceleratorResource {
    QKeyCombination keys;
    unsigned id;
};

const std::vector<AcceleratorResource>& MainAcceleratorResource();
