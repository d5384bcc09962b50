# Sourced: makes the folder of 10,000 pictures the overview's benches use.
# overview_folder SAMPLES_DIR DIR: 10,000 names, the three formats in turn, as hard links;
# every other SCR has its .pal beside it in another letter case.
overview_folder() {
    mkdir -p "$2"
    perl -e '
        my ($samples, $dir) = @ARGV;
        my @kinds = ("rings.spr", "waves.scr", "bands.rmb");
        for my $i (0 .. 9999) {
            my $kind = $kinds[$i % 3];
            (my $ext = $kind) =~ s/.*\.//;
            my $name = sprintf("%s/p%05d.%s", $dir, $i, $ext);
            link("$samples/$kind", $name) or die "$name: $!";
            if ($ext eq "scr" && $i % 2) {
                my $pal = sprintf("%s/P%05d.PAL", $dir, $i);
                link("$samples/waves.pal", $pal) or die "$pal: $!";
            }
        }' "$1" "$2"
}
