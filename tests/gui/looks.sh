# Sourced by real-window test scripts after start_game.sh, with OX, OY the
# play area's screen corner: looks at the play area by screenshots.
cur=$(mktemp --suffix=.png -p "$data")
grab() { import -window root -crop 640x400+$OX+$OY +repage "$cur"; }
keep() { cp "$cur" "$out/$1.png"; }
# The colour of board point x,y of the last grab as "r g b".
at() { convert "$cur" -format "%[fx:int(255*p{$1}.r+0.5)] %[fx:int(255*p{$1}.g+0.5)] %[fx:int(255*p{$1}.b+0.5)]" info:; }
coloured() {
  local r g b mx mn
  read -r r g b <<< "$(at "$1")"
  mx=$r; mn=$r
  for c in $g $b; do [ $c -gt $mx ] && mx=$c; [ $c -lt $mn ] && mn=$c; done
  [ $mx -gt 120 ] && [ $((mx - mn)) -gt 60 ]
}
whitish() { local r g b; read -r r g b <<< "$(at "$1")"; [ $r -ge 190 ] && [ $g -ge 190 ] && [ $b -ge 170 ]; }
# The invitation under the names is written (in its yellow): the names are
# buttons now, or will be the moment after.
invited() {
  [ "$(convert "$cur" -crop 252x58+198+200 -fill black +opaque "#F0E000" -fill white -opaque "#F0E000" \
        -format "%[fx:int(mean*w*h+0.5)]" info:)" -gt 40 ]
}
# Waits up to $1 seconds for the test $2 to hold at the point $3 (a
# generous deadline: a loaded machine may draw late).
await() {
  local end=$((SECONDS + $1))
  while [ $SECONDS -lt $end ]; do grab; $2 "$3" && return 0; sleep 0.2; done
  return 1
}
