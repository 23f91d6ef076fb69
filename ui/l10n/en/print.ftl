print__list__black__column = Black
print__list__board__column = Board
print__list__empty__cell = —
# args: name=text tpn=int
print__list__player__cell = { INT($tpn) }. { $name }
print__list__result__column = Result
# args: black=points white=points
print__list__score__cell = { POINTS($white) } – { POINTS($black) }
print__list__untitled__heading = Untitled tournament
print__list__white__column = White
# args: key=text
print__order__entry-ascending__message = { $key } (ascending)
# args: key=text
print__order__entry-descending__message = { $key } (descending)
print__order__key-federation__label = Federation
print__order__key-fide-id__label = FIDE ID
print__order__key-given-name__label = Given name
print__order__key-international-rating__label = International rating
print__order__key-national-rating__label = National rating
print__order__key-surname__label = Surname
print__order__key-title__label = Title
print__order__key-tpn__label = TPN
# args: round=int
print__pairings__heading = Round { INT($round) } — pairings
# args: order=text
print__participants__arranged__statement = The numbers were arranged by the arbiter. The tournament's order is: { $order }.
print__participants__federation__column = Federation
print__participants__heading = Participants
print__participants__international-rating__column = International rating
print__participants__name__column = Name
print__participants__national-rating__column = National rating
# args: order=text
print__participants__numbered-by__statement = Numbered by: { $order }. The order is stated here as C.04.2 Art. 2.2.3 requires when a criterion replaces the alphabetical one.
print__participants__title__column = Title
print__participants__tpn__column = TPN
print__report__acknowledged-none__message = No finding was acknowledged.
print__report__acknowledged__heading = Acknowledged when the file was written:
print__report__chief-arbiter__label = Chief arbiter
print__report__city__label = Place
# args: count=int
print__report__class-blocking__heading = Blocking findings ({ INT($count) })
# args: count=int
print__report__class-outside__heading = Outside the file ({ INT($count) })
# args: count=int
print__report__class-required__heading = Required findings ({ INT($count) })
# args: count=int
print__report__class-title-events__heading = Required for title events ({ INT($count) })
# args: count=int
print__report__class-warning__heading = Warnings ({ INT($count) })
print__report__column-birth-date__column = Born
print__report__column-federation__column = Federation
print__report__column-fide-id__column = FIDE ID
print__report__column-findings__column = Findings
print__report__column-name__column = Name
print__report__column-rating__column = Rating
print__report__column-sex__column = Sex
print__report__column-tpn__column = No.
print__report__data__heading = The tournament as the report carries it
print__report__deputies__label = Deputy chief arbiters
print__report__end-date__label = End date
print__report__federation__label = Federation
# args: count=int
print__report__file-findings__message = { $count ->
        [one] One finding stood when it was written:
       *[other] { INT($count) } findings stood when it was written:
    }
print__report__file-none__message = No report file has been written since this tournament was opened.
# args: edition=text path=text
print__report__file-written__message = A report file of the edition { $edition } was written as { $path }.
print__report__file__heading = The report file
print__report__findings__heading = Findings now
print__report__heading = Rating report: summary
print__report__name__label = Name
print__report__no-content__message = The report's content is not available while a blocking finding stands.
print__report__not-checked__message = Not checked: whether the tournament may be rated at all (the rate of play and the hours of play), whether its pairings follow the pairing system, and what the FIDE Rating Server will do with the file.
print__report__not-given__cell = not given
print__report__outside__heading = Acts outside the file
print__report__pairings__label = Pairings made by
print__report__participants-none__message = No finding concerns a participant.
print__report__participants__heading = Participants a finding concerns
print__report__participants__label = Participants
print__report__rank-order__label = Order that breaks ties
print__report__rated__label = Participants with an international rating
print__report__rating-list__label = Rating list
print__report__round-dates__label = Dates of the rounds
print__report__rounds-announced__label = Rounds announced
print__report__rounds-reported__label = Rounds reported
print__report__start-date__label = Start date
# args: definition=text
print__report__state-clear__message = No problem found by the definition { $definition }.
# args: count=int definition=text
print__report__state-findings__message = { $count ->
        [one] One finding by the definition { $definition }, listed below.
       *[other] { INT($count) } findings by the definition { $definition }, listed by class below.
    }
print__report__time-control-code__label = Coded time control
print__report__time-control__label = Time control
print__report__type__label = Type of the tournament
# args: round=int
print__results__heading = Round { INT($round) } — results
# args: round=int
print__standings__heading = Standings after round { INT($round) }
# args: code=text name=text
print__standings__key-item__statement = { $code } = { $name }
# args: items=list
print__standings__key__statement = Columns: { LIST($items) }.
print__standings__name__aob__label = Average of opponents' Buchholz
print__standings__name__appo__label = Average perfect performance of opponents
print__standings__name__apro__label = Average performance rating of opponents
print__standings__name__aro__label = Average rating of opponents
print__standings__name__bh__label = Buchholz
print__standings__name__bpg__label = Games played with Black
print__standings__name__bwg__label = Games won with Black
print__standings__name__column = Name
print__standings__name__de__label = Direct encounter
print__standings__name__fb__label = Fore Buchholz
print__standings__name__ks__label = Koya system
print__standings__name__ps__label = Progressive score
print__standings__name__ptp__label = Perfect tournament performance
print__standings__name__pts__label = Points
print__standings__name__rep__label = Rounds elected to play
print__standings__name__rtng-reverse__label = Rating, lowest first
print__standings__name__rtng__label = Rating, highest first
print__standings__name__sb__label = Sonneborn-Berger
print__standings__name__std__label = Standard points
print__standings__name__tpn-reverse__label = Pairing number, descending
print__standings__name__tpn__label = Pairing number
print__standings__name__tpr__label = Tournament performance rating
print__standings__name__win__label = Number of wins
print__standings__name__won__label = Number of games won
# args: code=text
print__standings__not-computed__column = { $code } (not computed)
print__standings__order-none__statement = Ranked by points alone.
# args: order=list
print__standings__order__statement = Ranked by points, then by: { LIST($order) }.
# args: rank=int
print__standings__rank-lots__cell = { INT($rank) } (lots)
# args: rank=int
print__standings__rank-shared__cell = { INT($rank) }=
# args: rank=int
print__standings__rank__cell = { INT($rank) }
print__standings__rank__column = Rank
print__standings__tpn__column = No.
# args: denominator=int numerator=int
print__standings__value-fraction__cell = { INT($numerator) }/{ INT($denominator) }
# args: value=points
print__standings__value-points__cell = { POINTS($value) }
