set(VESKARO_LAYER_FOLDERS "store;app")
set(VESKARO_ALLOWED_store "store")
set(VESKARO_ALLOWED_app "app;store")
