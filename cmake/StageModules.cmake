# The engine's modules, lowest first. A module may include and link only the
# modules before it in this list (docs/engine-layers.md says why each sits where it does).
set(STAGE_MODULES base io render core action scene fx audio platform)
