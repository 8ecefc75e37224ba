"""What a screen reader must find on each screen of the web build's page,
whatever the browser: the controls by their Russian names, with their
descriptions and states, and the checks of a screen and of the focused node
against them. Each engine's test gives the roles (and the state a field's
text is found in) as its engine names them, and a screen reader of its own
(its nodes have matches(role, name) and facts(), a dict of their states; the
reader has wait_for(), waiting(), mirror() and focused())."""

from .core import Failure

PLACES = {1: "Амперметр между магазином сопротивлений и выключателем",
          2: "Амперметр между источником тока и магазином сопротивлений",
          3: "Амперметр между источником тока и выключателем"}
FIELDS = {"Ed_cen": ("Цена деления амперметра", "Ответ в амперах на деление"),
          "Ed_pok": ("Текущее показание амперметра", "Ответ в амперах"),
          "Ed_pred": ("Предел измерения амперметра", "Ответ в амперах")}


def control(role, name, **states):
    """A row of a screen's table: the role and the name a screen reader
    finds, and what else it must find there (description, the field's text,
    checked, disabled). The role "text" is a label, found as its text."""
    return (role, name, states)


def shows(node, states):
    """Whether the node has every one of the states asked for."""
    return all(node.facts()[k] == v for k, v in states.items())


class PageScreens:
    """The three screens' tables in one engine's words."""

    def __init__(self, button, check_box, field, field_text, more_bench_labels=()):
        """button, check_box, field: the engine's roles of a push button, a
        check box and a text field; field_text: the state a field's text is
        found in; more_bench_labels: the bench's labels the engine presents
        beside «Установка сопротивления»."""
        self.button = button
        self.check_box = check_box
        self.field_role = field
        self.field_text = field_text
        self.screens = self.tables(more_bench_labels)

    def key_box(self, n, checked=False):
        return control(self.check_box, f"ключ {n}", checked=checked, description="Ключ магазина сопротивлений")

    def field(self, key, text):
        name, description = FIELDS[key]
        return control(self.field_role, name, description=description, **{self.field_text: text})

    def tables(self, more_bench_labels):
        """Each screen's rows."""
        strip = [control(self.button, name, description=description) for name, description in (
            ("Заставка", "Показать заставку"),
            ("Ход работы", "Показать ход работы"),
            ("Эксперимент", "Перейти к эксперименту"),
            ("Калькулятор", "Открыть калькулятор"),
            ("Закрыть", "Закрыть программу"))]
        return {
            "title": strip + [
                control("text", "Лабораторная работа"),
                control("image", "Измерение силы тока амперметром", description="Название работы"),
                control("image", "Фотография амперметра"),
            ],
            "procedure": strip + [
                control("text", "Ход работы:"),
                *(control("image", f"Схема задания {n}", description=PLACES[n]) for n in PLACES),
            ],
            "experiment": strip + [
                *(control(self.button, f"задание {n}", description=PLACES[n], disabled=n == 1) for n in PLACES),
                *(self.key_box(n) for n in range(1, 5)),
                control(self.button, "Выключатель", description="выключен"),
                control("image", "Стрелка амперметра", description="Показание 0,00 А"),
                *(self.field(key, "0") for key in FIELDS),
                control(self.button, "Проверить", description="Проверить ответы"),
                control(self.button, "Сброс", description="Очистить ответы"),
                control("text", "Установка сопротивления"),
                *more_bench_labels,
            ],
        }

    def check_screen(self, reader, screen):
        """The screen's controls, each once, with their states; none of the
        other screens' controls; the labels plain text."""
        expected = self.screens[screen]
        for role, name, states in expected:
            reader.wait_for(role, name, f"the {role} «{name}» with {states} on the {screen} screen", **states)
        nodes = reader.mirror()
        for role, name, _ in expected:
            count = sum(n.matches(role, name) for n in nodes)
            if count != 1:
                raise Failure(f"the tree holds the {role} «{name}» {count} times on the {screen} screen")
        others = {(role, name) for rows in self.screens.values() for role, name, _ in rows}
        others -= {(role, name) for role, name, _ in expected}
        leaked = [n for n in nodes for role, name in others if n.matches(role, name)]
        if leaked:
            raise Failure(f"the tree shows controls of other screens on the {screen} screen: {leaked}")
        self.labels_are_text(reader, f"on the {screen} screen")

    def labels_are_text(self, reader, where):
        """No text field in the tree but the three answer fields: the labels
        are plain text."""
        named = {name for name, _ in FIELDS.values()}
        fields = [n for n in reader.mirror() if n.role == self.field_role and n.name not in named]
        if fields:
            raise Failure(f"labels come through as text fields {where}: {fields}")

    def check_focused(self, reader, role, name, what, **states):
        """The focused node is the control that has the program's focus,
        with its role, name and states (and no text of another control's)."""
        def right():
            node = reader.focused()
            return node if node and node.matches(role, name) and shows(node, states) else None
        if role != self.field_role:
            states.setdefault(self.field_text, "")
        try:
            reader.waiting(right, f"the focused node to be the {role} «{name}» {what}")
        except Failure as failure:
            raise Failure(f"{failure}; it is {reader.focused()!r}") from None
