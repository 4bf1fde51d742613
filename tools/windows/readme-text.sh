#!/usr/bin/env bash
# The shop's part of the README ("## Dla serwisu", up to the next "## " heading) as the
# package's plain-text read-me, so that the guide and CZYTAJ-MNIE.txt cannot drift:
#   tools/windows/readme-text.sh README.md VERSION >CZYTAJ-MNIE.txt
# Markdown is taken apart as a reader of Notepad needs it: headings underlined, pictures
# left out, links and code marks reduced to their text. LF line ends; the caller adds
# CR and the byte order mark.
set -euo pipefail
[ $# = 2 ] || { echo "usage: $0 README.md VERSION" >&2; exit 2; }
readme=$1 version=$2
grep -q '^## Dla serwisu$' "$readme" || { echo "$readme has no \"## Dla serwisu\"" >&2; exit 1; }
# perl is part of every Debian system; -CSD counts letters, not bytes, for the underlines.
perl -CSD -e '
    my ($version) = @ARGV;
    my $title = "Fixora Online - Eksport z DRUV, wersja $version";
    print $title, "\n", "=" x length($title), "\n\n";
    my ($inside, $blank, $pending) = (0, 1, 0);
    while (my $line = <STDIN>) {
        chomp $line;
        if ($line =~ /^## /) { $inside = $line eq "## Dla serwisu"; next; }
        next unless $inside;
        # A picture is for the web page only.
        next if $line =~ /^!\[[^\]]*\]\([^)]*\)\s*$/;
        # Code (four spaces in) stays as it is written.
        if ($line !~ /^    \S/) {
            $line =~ s/\[([^\]]*)\]\([^)]*\)/$1/g;
            # Marks of bold and of code, also where a span goes on in the next line.
            $line =~ s/\*\*|`//g;
        }
        if ($line =~ /^### (.*)$/) {
            print "\n" unless $blank;
            print $1, "\n", "-" x length($1), "\n";
            ($blank, $pending) = (0, 1);
            next;
        }
        # Blank lines only between paragraphs: none twice, none at the end.
        if ($line =~ /^\s*$/) { $pending = !$blank; next; }
        print "\n" if $pending;
        print "$line\n";
        ($blank, $pending) = (0, 0);
    }
' "$version" <"$readme"
