#pragma once
// The pause menu: buttons, panel and logo.
