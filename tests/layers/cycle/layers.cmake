set(VESKARO_LAYER_FOLDERS "register;printing")
set(VESKARO_ALLOWED_register "register;printing")
set(VESKARO_ALLOWED_printing "printing;register")
