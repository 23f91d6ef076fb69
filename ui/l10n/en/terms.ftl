## Terms: the product's name, and the short name of the tournament pairing number.

-quorvane = Brenmoor
-tpn = TPN
