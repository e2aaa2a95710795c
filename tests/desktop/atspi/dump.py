# A look at what the bus shows (for developers): dump.py under atspi_session.sh
import sys, os, time
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_client import *

p = Program()
main = p.window("Finaro 3.1 mit")
p.pump(1)
def dump(w):
    for n, d in walk(w, stop_roles=("table", "list", "combo box", "menu bar", "tool bar")):
        s = states(n)
        foc = "F" if s and s.contains(pyatspi.STATE_FOCUSABLE) else " "
        sh = "S" if s and s.contains(pyatspi.STATE_SHOWING) else " "
        lab = ",".join(x.name for x in labelled_by(n))
        print("  " * d + "%s%s %s '%s' desc='%s' lab=[%s]" % (foc, sh, role(n), n.name, n.description, lab))
count = int(os.environ.get("FORMS", "1"))
for k in range(count):
    keys("ctrl+n")
    neu = p.window("Neu")
    p.pump(0.5)
    if k == 0: dump(neu)
    keys(*(["Down"] * k), "Return")
    p.pump(2)
    dump(main)
    keys("ctrl+w")
    p.pump(1)
p.close()
