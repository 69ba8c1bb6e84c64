# The game's folders, lowest first. A folder may include and link only the
# folders before it in this list (docs/game-layers.md says why each sits where it does).
set(SALON_GAME_MODULES model bridge sound ui tools photos play app)
